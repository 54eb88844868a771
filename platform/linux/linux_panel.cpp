#include "platform/linux/linux_panel.h"

#include <gdk/gdkx.h>

#include <cmath>

#include "platform/linux/linux_coordinates.h"
#include "platform/linux/linux_panel_shape.h"
#include "platform/linux/linux_screens.h"
#include "platform/linux/linux_x11.h"

namespace platform::linux_panel {

namespace {

int pixels(double points) { return int(std::lround(points)); }

// None when the window has vanished.
Window parentOf(Window window) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  int error = linux_x11::withErrorTrap(
      [&] { XQueryTree(linux_x11::display(), window, &root, &parent, &children, &count); });
  if (children) XFree(children);
  return error ? None : parent;
}

}  // namespace

Panel::Panel(Size contentSize, PanelEvents events,
             std::shared_ptr<linux_user_time::PendingUserTime> pressTime)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      events_(std::move(events)),
      pressTime_(std::move(pressTime)) {
  configureWindow();
  connectSignals();
  setFrame({{0, 0}, contentSize});
  gtk_widget_realize(window_);
  focusWatch_ = std::make_unique<linux_focus_watch::FocusWatch>(
      GDK_WINDOW_XID(gtk_widget_get_window(window_)),
      [this](bool focusIn) { focusChanged(focusIn); });
}

Panel::~Panel() {
  focusWatch_.reset();
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
}

// A toplevel rather than a popup (override-redirect): window managers keep a
// popup out of their focus, keep-above and workspace handling, and openbox
// then clears _NET_ACTIVE_WINDOW. The utility hint is one they all focus.
void Panel::configureWindow() {
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_keep_above(window, TRUE);
  gtk_window_stick(window);
  gtk_window_set_skip_taskbar_hint(window, TRUE);
  gtk_window_set_skip_pager_hint(window, TRUE);
  gtk_window_set_accept_focus(window, TRUE);
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_)))
    gtk_widget_set_visual(window_, rgba);
  gtk_widget_set_app_paintable(window_, TRUE);
}

void Panel::connectSignals() {
  g_signal_connect(window_, "draw", G_CALLBACK(onDraw), this);
  g_signal_connect(window_, "size-allocate", G_CALLBACK(onSizeAllocate), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(onMapEvent), this);
}

void Panel::setFrame(Rect frame) {
  frame_ = frame;
  int width = pixels(frame.size.width), height = pixels(frame.size.height);
  gtk_widget_set_size_request(window_, width, height);
  gtk_window_resize(GTK_WINDOW(window_), width, height);
  moveTo(frame);
}

void Panel::setFrameOrigin(Point origin) {
  frame_.origin = origin;
  moveTo(frame_);
}

// GTK keeps the position given to a hidden window for its next map, but
// sends it then only when it differs from the last position that GTK itself
// sent; and moving a shown window goes straight to the X server, past that
// record. A hidden window would thus map where it was last shown whenever
// the new place happens to equal a stale request. So the X window is moved
// here in every state. GTK's own request, when it sends one, names the same
// place, and the position hint it sets with it keeps window managers from
// placing the window themselves.
void Panel::moveTo(Rect frame) {
  Rect x11 = linux_coordinates::convert(frame, linux_screens::primaryX11(),
                                        linux_coordinates::Toward::x11);
  int x = pixels(x11.origin.x), y = pixels(x11.origin.y);
  gtk_window_move(GTK_WINDOW(window_), x, y);  // moves the X window itself while mapped
  if (gtk_widget_get_realized(window_) && !gtk_widget_get_mapped(window_))
    gdk_window_move(gtk_widget_get_window(window_), x, y);
}

bool Panel::isVisible() const { return gtk_widget_get_visible(window_); }

bool Panel::isKey() const { return hadFocus_ && holdsXFocus(); }

// The X keyboard focus is on the panel or on a window inside it: under a
// window manager GDK keeps the focus on a hidden child of the toplevel.
bool Panel::holdsXFocus() const {
  GdkWindow* gdkWindow = gtk_widget_get_window(window_);
  if (!gdkWindow) return false;
  Window panel = GDK_WINDOW_XID(gdkWindow);
  Window focus = None;
  int revertTo = 0;
  XGetInputFocus(linux_x11::display(), &focus, &revertTo);
  while (focus != None && focus != PointerRoot && focus != linux_x11::rootWindow()) {
    if (focus == panel) return true;
    focus = parentOf(focus);
  }
  return false;
}

void Panel::orderFrontRegardless() {
  gtk_widget_show_all(window_);
  gdk_window_raise(gtk_widget_get_window(window_));
}

// Window managers with focus-stealing prevention (mutter, KWin) want the time
// of the user's input; the hot-key press is that input when there was one.
void Panel::makeKey() {
  std::optional<std::uint32_t> pressTime = pressTime_->take();
  focusRequestTime_ =
      pressTime ? *pressTime : gdk_x11_get_server_time(gtk_widget_get_window(window_));
  gtk_window_present_with_time(GTK_WINDOW(window_), *focusRequestTime_);
}

void Panel::makeWebViewFirstResponder() {
  if (GtkWidget* content = gtk_bin_get_child(GTK_BIN(window_))) gtk_widget_grab_focus(content);
}

// A press that hid the panel is spent: once the user has focused something
// else, a focus request with that older time would be refused.
void Panel::orderOut() {
  pressTime_->take();
  focusRequestTime_.reset();
  gtk_widget_hide(window_);
}

// X has no window-server shadow to recompute; the shape is what follows the
// window's outline.
void Panel::invalidateShadow() { refreshShape(); }

void Panel::refreshShape() {
  linux_panel_shape::updateShape(window_, gtk_widget_get_allocated_width(window_),
                                 gtk_widget_get_allocated_height(window_));
}

// A loss is checked against the server: the focus may already be back.
void Panel::focusChanged(bool focusIn) {
  if (focusIn) {
    hadFocus_ = true;
    focusRequestTime_.reset();
    return;
  }
  if (!hadFocus_ || holdsXFocus()) return;
  hadFocus_ = false;
  if (events_.didResignKey) events_.didResignKey();
}

gboolean Panel::onDraw(GtkWidget*, cairo_t* cr, gpointer) {
  linux_panel_shape::clearToTransparent(cr);
  return FALSE;
}

void Panel::onSizeAllocate(GtkWidget*, GdkRectangle*, gpointer self) {
  static_cast<Panel*>(self)->refreshShape();
}

// Presenting a window that is not mapped yet only maps it; with no window
// manager nothing else gives it the focus, so it is asked for again here.
gboolean Panel::onMapEvent(GtkWidget*, GdkEvent*, gpointer self) {
  auto* panel = static_cast<Panel*>(self);
  if (panel->focusRequestTime_ && !panel->holdsXFocus())
    gtk_window_present_with_time(GTK_WINDOW(panel->window_), *panel->focusRequestTime_);
  return FALSE;
}

}  // namespace platform::linux_panel
