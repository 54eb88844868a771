#pragma once

// The panel's rounded corners. They are cut off the window's shape, with or
// without a compositing manager: WebKit's drawing ignores a cairo clip set
// in the panel's or the web view's draw handler (measured with xcompmgr, with
// and without WebKit's accelerated compositing), so only the shape keeps the
// page inside the corners. The edge is not antialiased.

#include <gtk/gtk.h>

namespace platform::linux_panel_shape {

// For the window's draw: nothing of the window itself shows. A compositor then
// lets the desktop show through where the page has no background of its own;
// without one, X ignores alpha and those parts come out black.
void clearToTransparent(cairo_t* cr);

// Cuts the corners off the window's shape for its current size.
void updateShape(GtkWidget* window, int width, int height);

}  // namespace platform::linux_panel_shape
