#include "bridge/json_text.h"
#include "controller/controller.h"

namespace {

// Long enough for the panel closed and opened again at once to reuse the
// buffers, short enough that a helper which runs all day beside the host
// app does not hold a large library's worth of memory for it.
constexpr double kReleaseSeconds = 3;

}  // namespace

// Hands the page the data file just loaded. Buffers a large file has grown
// are given back once no other push has followed for a while.
void Controller::pushData(std::string_view prefix) {
  web->evaluate(dataScript_.script(prefix));
  if (!dataScript_.grown()) return;
  std::uint64_t push = ++dataPushes_;
  platform_.runAfter(kReleaseSeconds, [weak = weak_from_this(), push] {
    if (auto self = weak.lock()) self->releaseDataBuffers(push);
  });
}

void Controller::releaseDataBuffers(std::uint64_t afterPush) {
  if (afterPush != dataPushes_) return;
  dataScript_.release();
  platform_.returnFreedMemory();
}
