#include "platform/linux/linux_panel_shape.h"

#include <cmath>

namespace platform::linux_panel_shape {

namespace {

constexpr double cornerRadius = 16;

void roundedRectanglePath(cairo_t* cr, int width, int height) {
  double r = cornerRadius;
  cairo_new_sub_path(cr);
  cairo_arc(cr, width - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, width - r, height - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, height - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

cairo_region_t* roundedRegion(int width, int height) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
  cairo_t* cr = cairo_create(mask);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  roundedRectanglePath(cr, width, height);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_region_t* region = gdk_cairo_region_create_from_surface(mask);
  cairo_surface_destroy(mask);
  return region;
}

}  // namespace

void clearToTransparent(cairo_t* cr) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void updateShape(GtkWidget* window, int width, int height) {
  if (width <= 0 || height <= 0) return;
  cairo_region_t* region = roundedRegion(width, height);
  gtk_widget_shape_combine_region(window, region);
  cairo_region_destroy(region);
}

}  // namespace platform::linux_panel_shape
