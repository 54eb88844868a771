// The anchor of the idle benchmark: a GLib main loop whose only work is an
// empty 150 ms timer, the least any program with the helper's heartbeat
// can cost.

#include <glib.h>

static gboolean tick(gpointer unused) {
  (void)unused;
  return G_SOURCE_CONTINUE;
}

int main(void) {
  GMainLoop* loop = g_main_loop_new(NULL, FALSE);
  g_timeout_add(150, tick, NULL);
  g_main_loop_run(loop);
  return 0;
}
