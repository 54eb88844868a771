#include "platform/linux/linux_main_loop.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace platform::linux_main_loop {

namespace {

using Block = std::function<void()>;

guint milliseconds(double seconds) { return guint(std::lround(std::max(seconds, 0.0) * 1000)); }

// A repeating timer that keeps to its schedule as a Foundation timer does:
// after each firing the next is the first scheduled time still ahead, and
// the times a long firing overran are dropped. GLib's own repeating timeout
// counts from the start of the firing instead, so a firing longer than the
// interval (the poll reading a status file of many megabytes) makes it due
// again at once; running back to back at the default priority it would
// starve WebKit's sources, whose priorities are lower, and the page with
// them.
struct RepeatingSource {
  GSource source;
  Block* block;
  gint64 interval;  // microseconds
};

gboolean runRepeating(GSource* source, GSourceFunc, gpointer) {
  auto* repeating = reinterpret_cast<RepeatingSource*>(source);
  (*repeating->block)();
  gint64 due = g_source_get_ready_time(source);
  gint64 now = g_get_monotonic_time();
  do due += repeating->interval;
  while (due <= now);
  g_source_set_ready_time(source, due);
  return G_SOURCE_CONTINUE;
}

void finalizeRepeating(GSource* source) {
  delete reinterpret_cast<RepeatingSource*>(source)->block;
}

GSourceFuncs repeatingFuncs = {nullptr, nullptr, runRepeating, finalizeRepeating, nullptr, nullptr};

gboolean runOnce(gpointer block) {
  (*static_cast<Block*>(block))();
  return G_SOURCE_REMOVE;
}

void deleteBlock(gpointer block) { delete static_cast<Block*>(block); }

}  // namespace

void scheduleRepeating(double seconds, std::function<void()> block) {
  GSource* source = g_source_new(&repeatingFuncs, sizeof(RepeatingSource));
  auto* repeating = reinterpret_cast<RepeatingSource*>(source);
  repeating->block = new Block(std::move(block));
  repeating->interval = std::max<gint64>(gint64(milliseconds(seconds)) * 1000, 1);
  g_source_set_ready_time(source, g_get_monotonic_time() + repeating->interval);
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

void runAfter(double seconds, std::function<void()> block) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds(seconds), runOnce,
                     new Block(std::move(block)), deleteBlock);
}

// An idle source rather than g_main_context_invoke, which would run the block
// at once when called on the main thread; posted work always runs later.
void postToMain(std::function<void()> block) {
  g_idle_add_full(G_PRIORITY_DEFAULT, runOnce, new Block(std::move(block)), deleteBlock);
}

}  // namespace platform::linux_main_loop
