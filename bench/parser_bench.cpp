// Speed of the request parser over its whole corpus (positive and negative
// cases): requests per second through the C entry point, and the p99 time of
// one request. Prints figures only; bench/parser_bench.sh sets them against
// chrono-node. Goals: p99 <= 200 µs, and 10x chrono-node's requests per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ai_shift_parser.h"
#include "parse_line.hpp"

namespace {

struct request_case {
  std::string today;
  std::string request;
  std::string context;  // names-only context text, as the host writes it
  bool shift;
};

std::vector<request_case> load_corpus() {
  std::vector<request_case> cases;
  for (const char* name : {"positive.jsonl", "negative.jsonl"}) {
    std::ifstream file(std::string(PARSER_CORPUS_DIR) + "/" + name);
    std::string line;
    while (std::getline(file, line)) {
      const auto c = nlohmann::json::parse(line, nullptr, false);
      if (!c.is_object()) continue;
      cases.push_back({c.value("today", "2026-12-16"), c.value("request", ""),
                       ai_shift_parser::cli::context_text(c.value("context", nlohmann::json::object()).dump()),
                       c.value("mode", "schedule") == "shift"});
    }
  }
  return cases;
}

std::size_t parse_one(const request_case& c) {
  const ai_text answer =
      c.shift ? parse_shift_nl_on_date(c.today.data(), c.today.size(), c.request.data(),
                                       c.request.size(), c.context.data(), c.context.size())
              : parse_schedule_nl_on_date(c.today.data(), c.today.size(), c.request.data(),
                                          c.request.size(), c.context.data(), c.context.size());
  const std::size_t length = answer.len;
  ai_text_free(answer);
  return length;
}

void parse_whole_corpus(benchmark::State& state, const std::vector<request_case>& cases) {
  for (auto _ : state) {
    for (const auto& c : cases) benchmark::DoNotOptimize(parse_one(c));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cases.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const auto cases = load_corpus();
  if (cases.empty()) {
    std::fprintf(stderr, "parser_bench: no corpus under %s\n", PARSER_CORPUS_DIR);
    return 1;
  }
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
  const auto at = [&micros](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
  std::printf("rules engine: %zu corpus requests x %d rounds\n", cases.size(), rounds);
  std::printf("rules_requests_per_second=%.0f\n", static_cast<double>(micros.size()) / seconds);
  std::printf("rules_p50_us=%.1f\nrules_p99_us=%.1f\nrules_max_us=%.1f\n", at(0.50), at(0.99),
              micros.back());
  return 0;
}
