// The whole-process benchmarks: start-up, idle CPU, memory and latencies of
// the real tallo-helper, each beside its anchor, on the X display in
// DISPLAY. Writes the raw figures of every round to OUT_DIR/FIGURE.json;
// scripts/bench.sh runs it and tallo_bench_report sums the figures up.
//
//   tallo_bench_process OUT_DIR [--rounds N] FIGURE...
//   FIGURE: startup, idle, memory, push_memory, latency or preload

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "process/figures.h"
#include "tests/support/files.h"

namespace {

struct Figure {
  std::function<nlohmann::json(int)> measure;
  int rounds;
};

const std::map<std::string, Figure> kFigures{
    {"startup", {bench::measureStartup, 15}}, {"idle", {bench::measureIdle, 5}},
    {"memory", {bench::measureMemory, 3}},    {"push_memory", {bench::measurePushMemory, 3}},
    {"latency", {bench::measureLatency, 20}}, {"preload", {bench::measurePreload, 6}},
};

int usage() {
  std::cerr << "usage: tallo_bench_process OUT_DIR [--rounds N] "
               "startup|idle|memory|push_memory|latency|preload...\n";
  return 2;
}

void measure(const std::string& name, int rounds, const std::filesystem::path& outDir) {
  std::cout << "measuring " << name << " (" << rounds << " rounds)" << std::endl;
  auto start = std::chrono::steady_clock::now();
  nlohmann::json figures = {{"rounds", kFigures.at(name).measure(rounds)}};
  writeFileWhole(outDir / (name + ".json"), figures.dump(2) + '\n');
  auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  std::cout << "  " << name << " took " << int(took.count()) << " s" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  std::filesystem::path outDir = args[0];
  std::filesystem::create_directories(outDir);
  int rounds = 0;
  std::vector<std::string> names;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--rounds" && i + 1 < args.size())
      rounds = std::stoi(args[++i]);
    else if (kFigures.contains(args[i]))
      names.push_back(args[i]);
    else
      return usage();
  }
  for (const auto& name : names)
    measure(name, rounds > 0 ? rounds : kFigures.at(name).rounds, outDir);
  return 0;
}
