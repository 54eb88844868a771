// Main-thread cost of pushing "sounds.json" into the page, the helper's way
// against the naive way (nlohmann's accept, raw text into the script), in
// the same run. Needs a display: the web view is the real one.
//
//   own_ms       reading, checking and building the script
//   evaluate_ms  the web view's evaluate call (it blocks while converting)
//   page_ms      until the page has run Tallo.setData
//   real time    own_ms + evaluate_ms: the whole main-thread time

#include <benchmark/benchmark.h>
#include <glib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bridge/json_text.h"
#include "exchange/exchange_files.h"
#include "platform/native.h"
#include "sounds_file.h"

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
    std::ofstream(dir / "tallo.html")
        << "<script>window.Tallo={received:0,setData(v){this.data=v;this.received++;}};</script>";
    bool loaded = false;
    panel = platform->createPanel({460, 132}, {[] {}});
    web = platform->createWebView(*panel, {"zad", false},
                                  {[](const std::string&) {}, [&] { loaded = true; }});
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

DataDir soundsFile(std::size_t megabytes) {
  static std::size_t written = 0;
  DataDir data(page().dir.string());
  if (written != megabytes) {
    std::ofstream(data.dataPath("sounds.json"), std::ios::binary) << makeSoundsJson(megabytes);
    written = megabytes;
  }
  return data;
}

using ScriptBuilder = const std::string& (*)(const DataDir&);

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

const std::string& helperScript(const DataDir& data) {
  static JsonFileScript builder;
  static const std::string nothing;
  if (builder.load(data, "sounds.json") != JsonTextCheck::valid) return nothing;
  return builder.script("Tallo.setData(");
}

void push(benchmark::State& state, ScriptBuilder build) {
  DataDir data = soundsFile(static_cast<std::size_t>(state.range(0)));
  page().settle();
  double own = 0, evaluate = 0, untilPage = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    const std::string& script = build(data);
    double built = millisecondsSince(start);
    page().web->evaluate(script);
    double called = millisecondsSince(start);
    page().settle();
    untilPage += millisecondsSince(start);
    own += built;
    evaluate += called - built;
    state.SetIterationTime(called / 1000);
  }
  auto average = [&](double total) { return benchmark::Counter(total / state.iterations()); };
  state.counters["own_ms"] = average(own);
  state.counters["evaluate_ms"] = average(evaluate);
  state.counters["page_ms"] = average(untilPage);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}

}  // namespace

// Both ways for each size before the next size, so they meet the same
// machine load.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int megabytes : {1, 10, 30}) {
    for (auto [name, build] : {std::pair<const char*, ScriptBuilder>{"naivePush", naiveScript},
                               {"helperPush", helperScript}}) {
      benchmark::RegisterBenchmark(name, push, build)
          ->Arg(megabytes)
          ->Iterations(5)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
