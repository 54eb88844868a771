#include "platform/linux/linux_main_loop.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace platform::linux_main_loop {

namespace {

using Block = std::function<void()>;

guint milliseconds(double seconds) { return guint(std::lround(std::max(seconds, 0.0) * 1000)); }

gboolean runRepeating(gpointer block) {
  (*static_cast<Block*>(block))();
  return G_SOURCE_CONTINUE;
}

gboolean runOnce(gpointer block) {
  (*static_cast<Block*>(block))();
  return G_SOURCE_REMOVE;
}

void deleteBlock(gpointer block) { delete static_cast<Block*>(block); }

}  // namespace

void scheduleRepeating(double seconds, std::function<void()> block) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds(seconds), runRepeating,
                     new Block(std::move(block)), deleteBlock);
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
