// Sums up the raw figures of scripts/bench.sh into one table, each figure
// beside its anchor and its goal, as Markdown on standard output.
//
//   tallo_bench_report OUT_DIR
//
// Paired figures (the helper and its anchor measured in the same round)
// give the median of the per-round ratios; the sounds push gives the ratio
// of the medians that Google Benchmark computed over its repetitions.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

struct Row {
  std::string figure;
  std::string helper;
  std::string anchor;
  std::optional<double> ratio;
  std::optional<double> goal;  // the most the ratio may be
};

double median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Google Benchmark writes NaN, which JSON does not have, for the variation
// of a counter that is always 0; it is read as null.
std::optional<json> readFigures(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  std::string fixed = std::regex_replace(text.str(), std::regex(": NaN"), ": null");
  json figures = json::parse(fixed, nullptr, false);
  if (figures.is_discarded()) return std::nullopt;
  return figures;
}

// The values that `pick` finds in each round; rounds where it finds
// nothing (a null, a missing key) are left out.
std::vector<double> perRound(const json& rounds, const std::function<json(const json&)>& pick) {
  std::vector<double> values;
  for (const auto& round : rounds) {
    json value = pick(round);
    if (value.is_number()) values.push_back(value.get<double>());
  }
  return values;
}

json at(const json& value, const json::json_pointer& pointer) {
  return value.contains(pointer) ? value.at(pointer) : json();
}

// One row from a paired measure: the medians of both sides and of their
// per-round ratio.
Row paired(const json& rounds, std::string figure, const json::json_pointer& helper,
           const json::json_pointer& anchor, const char* pattern, double scale,
           std::optional<double> goal) {
  auto ratio = [&](const json& round) -> json {
    json h = at(round, helper), a = at(round, anchor);
    if (!h.is_number() || !a.is_number() || a.get<double>() == 0) return nullptr;
    return h.get<double>() / a.get<double>();
  };
  return {std::move(figure),
          format(pattern, median(perRound(rounds, [&](auto& r) { return at(r, helper); })) * scale),
          format(pattern, median(perRound(rounds, [&](auto& r) { return at(r, anchor); })) * scale),
          median(perRound(rounds, ratio)), goal};
}

// Idle CPU in microseconds per 0.15 s tick.
json perTick(const json& round, const char* process) {
  if (!round.value("loaded", false) || !round.contains(process)) return nullptr;
  double ticks = round.at("seconds").get<double>() / 0.15;
  return round.at(process).at("ns").get<double>() / ticks / 1000;
}

// Wake-ups of a process's main thread per second.
json wakeupsPerSecond(const json& round, const char* process) {
  if (!round.value("loaded", false) || !round.contains(process) ||
      !round.at(process).contains("main_wakeups"))
    return nullptr;
  return round.at(process).at("main_wakeups").get<double>() / round.at("seconds").get<double>();
}

void idleRows(const json& rounds, std::vector<Row>& rows) {
  json perTickRounds = json::array();
  for (const auto& round : rounds) {
    perTickRounds.push_back({{"helper", perTick(round, "helper")},
                             {"helper_preload", perTick(round, "helper_preload")},
                             {"anchor", perTick(round, "anchor")},
                             {"baseline", perTick(round, "baseline")},
                             {"children", perTick(round, "children")},
                             {"helper_wakeups", wakeupsPerSecond(round, "helper")},
                             {"preload_wakeups", wakeupsPerSecond(round, "helper_preload")},
                             {"baseline_wakeups", wakeupsPerSecond(round, "baseline")},
                             {"once_a_second", 1}});
  }
  // A bare GLib timer has no GTK or WebKit sources to wake; no program of
  // this kind can match it, so it stays a figure to report.
  rows.push_back(paired(perTickRounds,
                        "Idle: helper CPU per tick vs GTK+WebKit baseline with empty timer (us)",
                        "/helper"_json_pointer, "/baseline"_json_pointer, "%.0f", 1, 0.5));
  rows.push_back(paired(perTickRounds,
                        "Idle: helper with --preload, CPU per tick vs the same baseline (us)",
                        "/helper_preload"_json_pointer, "/baseline"_json_pointer, "%.0f", 1, 0.5));
  rows.push_back(paired(perTickRounds, "Idle: helper's main thread, wake-ups per second vs one",
                        "/helper_wakeups"_json_pointer, "/once_a_second"_json_pointer, "%.2f", 1,
                        1.0));
  rows.push_back(paired(perTickRounds, "Idle: the same with --preload, wake-ups per second vs one",
                        "/preload_wakeups"_json_pointer, "/once_a_second"_json_pointer, "%.2f", 1,
                        1.0));
  rows.push_back(
      {"Idle: baseline's main thread, wake-ups per second",
       format("%.2f", median(perRound(perTickRounds,
                                      [](const json& r) { return r.at("baseline_wakeups"); }))),
       "-", std::nullopt, std::nullopt});
  rows.push_back(paired(perTickRounds, "Idle: helper CPU per tick vs empty GLib timer (us)",
                        "/helper"_json_pointer, "/anchor"_json_pointer, "%.0f", 1, std::nullopt));
  rows.push_back({"Idle: the helper's WebKit processes, CPU per tick (us)",
                  format("%.0f", median(perRound(perTickRounds,
                                                 [](const json& r) { return r.at("children"); }))),
                  "-", std::nullopt, std::nullopt});
}

void memoryRows(const json& rounds, std::vector<Row>& rows) {
  const double mib = 1.0 / 1024;
  for (const char* state : {"hidden", "shown"}) {
    for (const char* kind : {"pss_kib", "private_kib"}) {
      std::string name = std::string("Memory ") + (kind[1] == 's' ? "PSS" : "private") + ", " +
                         state + ", vs baseline (MiB)";
      std::string base = std::string("/") + state;
      rows.push_back(paired(rounds, name, json::json_pointer(base + "/helper/" + kind),
                            json::json_pointer(base + "/baseline/" + kind), "%.1f", mib, 1.05));
    }
  }
  for (const char* kind : {"pss_kib", "private_kib"}) {
    std::string name = std::string("Memory ") + (kind[1] == 's' ? "PSS" : "private") +
                       ", shown, vs Chromium (MiB)";
    rows.push_back(paired(rounds, name, json::json_pointer(std::string("/chromium/helper/") + kind),
                          json::json_pointer(std::string("/chromium/chromium/") + kind), "%.1f",
                          mib, std::nullopt));
  }
}

// How much one process grew over the push, in KiB of private memory.
json growth(const json& round, const std::string& process) {
  json before = at(round, json::json_pointer("/before/" + process + "/private_kib"));
  json after = at(round, json::json_pointer("/after/" + process + "/private_kib"));
  if (!before.is_number() || !after.is_number()) return nullptr;
  return after.get<double>() - before.get<double>();
}

void pushMemoryRows(const json& rounds, std::vector<Row>& rows) {
  const double mib = 1.0 / 1024;
  for (const char* kind : {"pss_kib", "private_kib"}) {
    std::string name = std::string("Memory 5 s after a 30 MB push, ") +
                       (kind[1] == 's' ? "PSS" : "private") + ", vs baseline (MiB)";
    rows.push_back(paired(rounds, name, json::json_pointer(std::string("/after/helper/") + kind),
                          json::json_pointer(std::string("/after/baseline/") + kind), "%.1f", mib,
                          1.1));
  }
  // Within 10 MiB of its size before the push.
  json grown = json::array();
  for (const auto& round : rounds) {
    grown.push_back({{"helper", growth(round, "helper_process")},
                     {"baseline", growth(round, "baseline_process")},
                     {"bound", 10 * 1024}});
  }
  rows.push_back(paired(grown, "Memory: helper process grown by the push, private, vs 10 MiB",
                        "/helper"_json_pointer, "/bound"_json_pointer, "%.1f", mib, 1.0));
  rows.push_back(paired(grown, "Memory: baseline process grown by the push, private (MiB)",
                        "/baseline"_json_pointer, "/bound"_json_pointer, "%.1f", mib,
                        std::nullopt));
}

void startupRows(const json& rounds, std::vector<Row>& rows) {
  rows.push_back(paired(rounds, "Start-up: exec to helper.json vs baseline exec to loaded (ms)",
                        "/helper/announced_ms"_json_pointer, "/baseline/loaded_ms"_json_pointer,
                        "%.0f", 1, 1.05));
  rows.push_back(paired(rounds, "Start-up: exec to page loaded vs baseline (ms)",
                        "/helper/loaded_ms"_json_pointer, "/baseline/loaded_ms"_json_pointer,
                        "%.0f", 1, 1.05));
}

// Median and worst of one latency over all rounds.
Row latencyRow(const json& rounds, std::string figure, const std::string& key,
               std::optional<double> bound) {
  std::vector<double> values = perRound(
      rounds, [&](const json& r) { return key.empty() ? r : at(r, json::json_pointer(key)); });
  double worst = values.empty() ? NAN : *std::max_element(values.begin(), values.end());
  Row row{std::move(figure), format("median %.1f", median(values)) + format(", max %.1f", worst),
          bound ? format("%.0f", *bound) : "-", std::nullopt, std::nullopt};
  if (bound) {
    row.ratio = worst / *bound;
    row.goal = 1.0;
  }
  return row;
}

void latencyRows(const json& figures, std::vector<Row>& rows) {
  rows.push_back(latencyRow(figures.at("hot_key"), "Latency: hot key to panel visible (ms)",
                            "/visible_ms", std::nullopt));
  rows.push_back(latencyRow(figures.at("hot_key"), "Latency: hot key to panel focused (ms)",
                            "/focused_ms", std::nullopt));
  rows.push_back(latencyRow(figures.at("hot_key"), "  (xdotool started to xdotool ended, ms)",
                            "/xdotool_exit_ms", std::nullopt));
  rows.push_back(latencyRow(figures.at("failure_shown"),
                            "Latency: failure answer to panel visible (ms; one tick + 20)",
                            "/visible_ms", 170));
  rows.push_back(latencyRow(figures.at("failure_shown"),
                            "Latency: failure answer to panel focused (ms)", "/focused_ms",
                            std::nullopt));
  rows.push_back(latencyRow(figures.at("message_to_file"), "Latency: page message to file (ms)", "",
                            std::nullopt));
  if (figures.contains("online_to_page"))
    rows.push_back(latencyRow(figures.at("online_to_page"),
                              "Latency: online.json written to Tallo.setOnline, + page message "
                              "to file (ms; one tick + 20)",
                              "", 170));
}

// The press of the hot key after a change against a press without one, in
// the same helper. With --preload the goal is that the change costs nothing
// at the press.
void preloadRows(const json& rounds, std::vector<Row>& rows) {
  for (const char* size : {"10", "30"}) {
    for (auto [way, label, goal] : {std::tuple{"with", "with --preload", std::optional(1.2)},
                                    std::tuple{"without", "without it", std::optional<double>()}}) {
      for (auto [key, what] : {std::pair{"visible_ms", "panel visible"},
                               std::pair{"page_ms", "page open on the data"}}) {
        std::string base = std::string("/") + way + "/" + size;
        rows.push_back(paired(rounds,
                              std::string("Press after a ") + size + " MB change vs none, " + what +
                                  ", " + label + " (ms)",
                              json::json_pointer(base + "/changed/" + key),
                              json::json_pointer(base + "/unchanged/" + key), "%.1f", 1, goal));
      }
    }
    rows.push_back(latencyRow(
        rounds,
        std::string("Preload: ") + size + " MB change to the page having it, panel hidden (ms)",
        std::string("/with/") + size + "/handed_while_hidden_ms", std::nullopt));
  }
}

// Google Benchmark's median of one counter for one way and size.
double soundsMedian(const json& benchmarks, const std::string& way, int megabytes,
                    const char* counter) {
  std::string prefix = way + "/" + std::to_string(megabytes) + "/";
  for (const auto& run : benchmarks) {
    if (run.value("aggregate_name", "") == "median" &&
        run.value("run_name", "").rfind(prefix, 0) == 0) {
      return run.value(counter, NAN);
    }
  }
  return NAN;
}

// The goals of the sounds push by size: against the naive way, and against
// the helper's way with its buffers kept from one push to the next.
struct PushGoals {
  int megabytes;
  double vsNaive;
  std::optional<double> vsKeptBuffers;
};

void soundsRows(const json& figures, std::vector<Row>& rows) {
  const json& runs = figures.at("benchmarks");
  for (auto [megabytes, vsNaive, vsKept] :
       {PushGoals{1, 0.2, 1.2}, PushGoals{10, 0.2, 1.2}, PushGoals{30, 0.35, std::nullopt}}) {
    auto helper = [&](const char* c) { return soundsMedian(runs, "helperPush", megabytes, c); };
    auto naive = [&](const char* c) { return soundsMedian(runs, "naivePush", megabytes, c); };
    auto kept = [&](const char* c) { return soundsMedian(runs, "keptBuffersPush", megabytes, c); };
    if (std::isnan(helper("real_time"))) continue;  // a size left out of the run
    std::string size = std::to_string(megabytes) + " MB";
    rows.push_back({"Sounds push " + size + ": main thread, helper vs naive (ms)",
                    format("%.1f", helper("real_time")), format("%.1f", naive("real_time")),
                    helper("real_time") / naive("real_time"), vsNaive});
    double helperCpu = helper("own_cpu_ms") + helper("evaluate_cpu_ms");
    double naiveCpu = naive("own_cpu_ms") + naive("evaluate_cpu_ms");
    rows.push_back({"Sounds push " + size + ": main thread's CPU time, helper vs naive (ms)",
                    format("%.1f", helperCpu), format("%.1f", naiveCpu), helperCpu / naiveCpu,
                    vsNaive});
    rows.push_back({"Sounds push " + size + ": main thread, helper vs buffers kept (ms)",
                    format("%.1f", helper("real_time")), format("%.1f", kept("real_time")),
                    helper("real_time") / kept("real_time"), vsKept});
    rows.push_back({"Sounds push " + size + ": giving the buffers back, later (ms)",
                    format("%.1f", helper("release_ms")), "-", std::nullopt, std::nullopt});
    rows.push_back({"Sounds push " + size + ": helper's own part vs web view call (ms)",
                    format("%.1f", helper("own_ms")), format("%.1f", helper("evaluate_ms")),
                    helper("own_ms") / helper("evaluate_ms"), 1.0});
    rows.push_back({"Sounds push " + size + ": the same in CPU time (ms)",
                    format("%.1f", helper("own_cpu_ms")), format("%.1f", helper("evaluate_cpu_ms")),
                    helper("own_cpu_ms") / helper("evaluate_cpu_ms"), 1.0});
    rows.push_back({"Sounds push " + size + ": until the page has it, helper vs naive (ms)",
                    format("%.0f", helper("page_ms")), format("%.0f", naive("page_ms")),
                    helper("page_ms") / naive("page_ms"), std::nullopt});
  }
}

void print(const std::vector<Row>& rows) {
  std::cout << "| Figure | Helper | Anchor | Ratio | Goal | |\n|---|---|---|---|---|---|\n";
  for (const auto& row : rows) {
    std::string ratio = row.ratio && !std::isnan(*row.ratio) ? format("%.3f", *row.ratio) : "-";
    std::string goal = row.goal ? format("<= %.2f", *row.goal) : "report";
    std::string verdict;
    if (row.goal && row.ratio) verdict = *row.ratio <= *row.goal ? "met" : "NOT MET";
    std::cout << "| " << row.figure << " | " << row.helper << " | " << row.anchor << " | " << ratio
              << " | " << goal << " | " << verdict << " |\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tallo_bench_report OUT_DIR\n";
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::vector<Row> rows;
  if (auto f = readFigures(dir / "idle.json")) idleRows(f->at("rounds"), rows);
  if (auto f = readFigures(dir / "memory.json")) memoryRows(f->at("rounds"), rows);
  if (auto f = readFigures(dir / "push_memory.json")) pushMemoryRows(f->at("rounds"), rows);
  if (auto f = readFigures(dir / "startup.json")) startupRows(f->at("rounds"), rows);
  if (auto f = readFigures(dir / "sounds.json")) soundsRows(*f, rows);
  if (auto f = readFigures(dir / "latency.json")) latencyRows(f->at("rounds"), rows);
  if (auto f = readFigures(dir / "preload.json")) preloadRows(f->at("rounds"), rows);
  print(rows);
  return 0;
}
