// Speed of the request parser over its whole corpus (every *.jsonl file in the
// corpus directory, in name order): requests per second through the C entry point, and the
// p99 time of one request. Each request is a full parse: the context read, the
// drafts extracted (names, places, services, dates, times, series, notes) and
// the answer JSON written. Prints figures only; bench/parser_bench.sh sets them
// against chrono-node. Goals: p99 <= 200 µs, and 10x chrono-node's requests
// per second.
//
//   parser_bench [benchmark flags]
//       Google Benchmark over the corpus, then per-request times for the tail.
//   parser_bench --callgrind-rounds N
//       one warm-up round, then N rounds inside callgrind_measured_rounds(),
//       the only code the script's callgrind run collects (--toggle-collect);
//       instructions per request = collected instructions / (N x requests).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ai_shift_parser.h"
#include "parse_line.hpp"

namespace {

// The whole corpus: every *.jsonl file of the directory in name order, so a
// new file counts without editing the bench. day_first.jsonl is read in the
// process's own date order; which order does not change the work of a request.
std::vector<std::filesystem::path> corpus_files() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(PARSER_CORPUS_DIR, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".jsonl")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct request_case {
  std::string today;
  std::string request;
  std::string context;  // names-only context text, as the host writes it
  bool shift;
};

std::vector<request_case> load_corpus() {
  std::vector<request_case> cases;
  for (const auto& path : corpus_files()) {
    const std::string name = path.filename().string();
    std::ifstream file(path);
    if (!file) {
      std::fprintf(stderr, "parser_bench: cannot read %s; left out\n", name.c_str());
      continue;
    }
    std::size_t read = 0;
    std::string line;
    while (std::getline(file, line)) {
      const auto c = nlohmann::json::parse(line, nullptr, false);
      if (!c.is_object()) continue;
      cases.push_back(
          {c.value("today", "2026-12-16"), c.value("request", ""),
           ai_shift_parser::cli::context_text(c.value("context", nlohmann::json::object()).dump()),
           c.value("mode", "schedule") == "shift"});
      ++read;
    }
    std::printf("corpus %-24s %4zu requests\n", name.c_str(), read);
  }
  return cases;
}

ai_text answer_of(const request_case& c) {
  return c.shift ? parse_shift_nl_on_date(c.today.data(), c.today.size(), c.request.data(),
                                          c.request.size(), c.context.data(), c.context.size())
                 : parse_schedule_nl_on_date(c.today.data(), c.today.size(), c.request.data(),
                                             c.request.size(), c.context.data(), c.context.size());
}

std::size_t parse_one(const request_case& c) {
  const ai_text answer = answer_of(c);
  const std::size_t length = answer.len;
  ai_text_free(answer);
  return length;
}

// Drafts the corpus yields, counted once outside any timing: shows that the
// timed work is the whole extraction, not an early exit.
std::size_t drafts_extracted(const std::vector<request_case>& cases) {
  std::size_t drafts = 0;
  for (const auto& c : cases) {
    const ai_text answer = answer_of(c);
    const auto json = nlohmann::json::parse(std::string(answer.data ? answer.data : "", answer.len),
                                            nullptr, false);
    ai_text_free(answer);
    if (!json.is_object()) continue;
    if (!c.shift)
      drafts += json.value("shifts", nlohmann::json::array()).size();
    else if (!json.empty())
      drafts += 1;
  }
  return drafts;
}

void parse_whole_corpus(benchmark::State& state, const std::vector<request_case>& cases) {
  for (auto _ : state) {
    for (const auto& c : cases) benchmark::DoNotOptimize(parse_one(c));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cases.size()));
}

}  // namespace

// Not static and never inlined, so callgrind can name it in --toggle-collect.
__attribute__((noinline)) std::size_t callgrind_measured_rounds(
    const std::vector<request_case>& cases, int rounds) {
  std::size_t sink = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const auto& c : cases) sink += parse_one(c);
  }
  return sink;
}

namespace {

int run_for_callgrind(const std::vector<request_case>& cases, int rounds) {
  std::size_t sink = 0;
  for (const auto& c : cases) sink += parse_one(c);  // warm-up: first-use tables
  sink += callgrind_measured_rounds(cases, rounds);
  std::printf("callgrind_requests=%zu\n", cases.size() * static_cast<std::size_t>(rounds));
  return sink > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto cases = load_corpus();
  if (cases.empty()) {
    std::fprintf(stderr, "parser_bench: no corpus under %s\n", PARSER_CORPUS_DIR);
    return 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--callgrind-rounds") == 0) {
    return run_for_callgrind(cases, std::max(1, std::atoi(argv[2])));
  }

  std::printf("rules_requests=%zu\nrules_drafts=%zu\n", cases.size(), drafts_extracted(cases));
  std::fflush(stdout);
  benchmark::RegisterBenchmark("parse_whole_corpus", parse_whole_corpus, cases);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Per-request times over repeated rounds, for the tail.
  constexpr int rounds = 200;
  std::vector<double> micros;
  micros.reserve(cases.size() * rounds);
  using clock = std::chrono::steady_clock;
  const auto started = clock::now();
  for (int round = 0; round < rounds; ++round) {
    for (const auto& c : cases) {
      const auto t0 = clock::now();
      benchmark::DoNotOptimize(parse_one(c));
      micros.push_back(std::chrono::duration<double, std::micro>(clock::now() - t0).count());
    }
  }
  const double seconds = std::chrono::duration<double>(clock::now() - started).count();
  std::sort(micros.begin(), micros.end());
  const auto at = [&micros](double q) {
    return micros[static_cast<std::size_t>(q * (micros.size() - 1))];
  };
  std::printf("rules engine: %zu corpus requests x %d rounds\n", cases.size(), rounds);
  std::printf("rules_requests_per_second=%.0f\n", static_cast<double>(micros.size()) / seconds);
  std::printf("rules_p50_us=%.1f\nrules_p99_us=%.1f\nrules_max_us=%.1f\n", at(0.50), at(0.99),
              micros.back());
  return 0;
}
