// Main-thread cost of pushing "sounds.json" into the page, the helper's way
// against the naive way (nlohmann's accept, raw text into the script), in
// the same run. Needs a display: the web view is the real one.
//
//   own_ms       reading, checking and building the script
//   evaluate_ms  the web view's evaluate call (it blocks while converting)
//   own_cpu_ms, evaluate_cpu_ms  the CPU time of each: the rest the main
//                thread waits, for WebKit's web process or for a processor
//                that other programs hold
//   page_ms      until the page has run Tallo.setData
//   real time    own_ms + evaluate_ms: the whole main-thread time
//   own_faults, evaluate_faults  page faults taken meanwhile, per push: on
//                these virtual machines fresh memory costs more than the
//                work done in it
//   release_ms, release_cpu_ms  the helper giving its buffers back, which
//                it does a few seconds after a push, off the opening
//
// Pushes are measured as users make them: every push brings a new edition
// of the file (JavaScriptCore keeps scripts it has run, and would find a
// repeated one in its cache), and the helper has given back its buffers
// since the push before, as it has when pushes are minutes apart.
//
// Each way and size runs in several repetitions; scripts/bench.sh adds
// --benchmark_enable_random_interleaving=true, so that the repetitions of
// both ways are spread over the same stretch of a noisy machine, and takes
// their medians.

#include <benchmark/benchmark.h>
#include <glib.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bridge/json_text.h"
#include "bridge/page_calls.h"
#include "exchange/exchange_files.h"
#include "platform/native.h"
#include "sounds_file.h"
#include "tests/support/files.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One web view with a page that keeps what it is given.
struct Page {
  std::unique_ptr<platform::Platform> platform = platform::createNativePlatform();
  std::unique_ptr<platform::Panel> panel;
  std::unique_ptr<platform::WebView> web;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tallo-bench";

  Page() {
    std::filesystem::create_directories(dir);
    writeFileWhole(dir / "tallo.html",
                   "<script>window.Tallo={received:0,setData(v){this.data=v;this.received++;}};"
                   "</script>");
    bool loaded = false;
    panel = platform->createPanel({460, 132}, {[] {}});
    web = platform->createWebView(*panel, {page::kMessageHandler, false, ""},
                                  {[](const std::string&) {}, [&] { loaded = true; }, [] {}});
    web->loadFile((dir / "tallo.html").string());
    pumpUntil(loaded);
  }

  static void pumpUntil(const bool& done) {
    auto start = Clock::now();
    while (!done && millisecondsSince(start) < 20000) g_main_context_iteration(nullptr, TRUE);
  }

  // Waits until the page has run every script given so far.
  void settle() {
    bool done = false;
    web->evaluate("Tallo.received", [&](platform::EvalResult) { done = true; });
    pumpUntil(done);
  }
};

Page& page() {
  static Page instance;
  return instance;
}

// Writes a new edition of the file. What writing it freed goes back to the
// system, so that no push finds it at hand.
DataDir newSoundsFile(std::size_t megabytes) {
  static std::uint64_t edition = 0;
  DataDir data(page().dir.string());
  writeFileWhole(data.dataPath("sounds.json"), makeSoundsJson(megabytes, ++edition));
  page().platform->returnFreedMemory();
  return data;
}

double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long pageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Fresh memory every time, the whole text through nlohmann, raw UTF-8.
const std::string& naiveScript(const DataDir& data) {
  static std::string script;
  std::ifstream file(data.dataPath("sounds.json"), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string json = text.str();
  script = nlohmann::json::accept(json) ? "Tallo.setData(" + json + ")" : "";
  return script;
}

const std::string& scriptBy(JsonFileScript& builder, const DataDir& data) {
  static const std::string nothing;
  if (builder.load(data, "sounds.json") != JsonTextCheck::valid) return nothing;
  return builder.script(page::kSetDataPrefix);
}

JsonFileScript& helperBuilder() {
  static JsonFileScript builder;
  return builder;
}

const std::string& helperScript(const DataDir& data) { return scriptBy(helperBuilder(), data); }

// What the helper does a few seconds after a push.
void helperRelease() {
  if (!helperBuilder().grown()) return;
  helperBuilder().release();
  page().platform->returnFreedMemory();
}

// The helper's way with its buffers kept from one push to the next, as the
// helper kept them before it gave them back: the figure that giving them
// back is weighed against.
const std::string& keptBuffersScript(const DataDir& data) {
  static JsonFileScript builder;
  return scriptBy(builder, data);
}

void nothingToRelease() {}

struct Way {
  const std::string& (*build)(const DataDir&);
  void (*release)();
};

// Where the main thread stands: the clock, its CPU time, its page faults.
struct Mark {
  Clock::time_point wall = Clock::now();
  double cpuMs = threadCpuMilliseconds();
  long faults = pageFaults();
};

// What the main thread spent between marks, over all iterations.
struct Spent {
  double wallMs = 0, cpuMs = 0, faults = 0;

  void add(const Mark& from, const Mark& to) {
    wallMs += std::chrono::duration<double, std::milli>(to.wall - from.wall).count();
    cpuMs += to.cpuMs - from.cpuMs;
    faults += double(to.faults - from.faults);
  }
  void report(benchmark::State& state, const std::string& part) const {
    auto average = [&](double total) { return benchmark::Counter(total / state.iterations()); };
    state.counters[part + "_ms"] = average(wallMs);
    state.counters[part + "_cpu_ms"] = average(cpuMs);
    state.counters[part + "_faults"] = average(faults);
  }
};

// A push that is not counted comes first, so that the page and WebKit have
// seen a file of this size before. Whatever a larger file left is given back
// before it: the helper's way keeps the buffers of a small file only.
void push(benchmark::State& state, Way way) {
  auto megabytes = static_cast<std::size_t>(state.range(0));
  way.release();
  page().web->evaluate(way.build(newSoundsFile(megabytes)));
  page().settle();
  Spent own, evaluate, release;
  double untilPage = 0;
  for (auto _ : state) {
    Mark releasing;
    way.release();
    Mark released;
    release.add(releasing, released);
    DataDir data = newSoundsFile(megabytes);
    Mark start;
    const std::string& script = way.build(data);
    Mark built;
    page().web->evaluate(script);
    Mark called;
    page().settle();
    untilPage += millisecondsSince(start.wall);
    own.add(start, built);
    evaluate.add(built, called);
    state.SetIterationTime(std::chrono::duration<double>(called.wall - start.wall).count());
  }
  own.report(state, "own");
  evaluate.report(state, "evaluate");
  release.report(state, "release");
  state.counters["page_ms"] = benchmark::Counter(untilPage / state.iterations());
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int megabytes : {1, 10, 30}) {
    for (auto [name, way] :
         {std::pair<const char*, Way>{"naivePush", {naiveScript, nothingToRelease}},
          {"helperPush", {helperScript, helperRelease}},
          {"keptBuffersPush", {keptBuffersScript, nothingToRelease}}}) {
      benchmark::RegisterBenchmark(name, push, way)
          ->Arg(megabytes)
          ->Iterations(2)
          ->Repetitions(5)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
