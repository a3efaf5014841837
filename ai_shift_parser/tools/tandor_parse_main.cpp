// tandor-parse: the request parser from the command line.
//
//   tandor-parse
//       reads one JSON request object per line on standard input and prints
//       one answer line per input line (see parse_line.hpp).
//   tandor-parse --explain "<request>" [--context FILE] [--today yyyy-MM-dd]
//       shows how the request was read: tokens, mentions, clauses, notes and
//       the drafts. FILE holds {"staff":[…],"locations":[…],"services":[…]};
//       without --today the device's date is used.
//   tandor-parse --eval [--summary] FILE...
//       the share of requests exactly right and the field accuracy of each
//       corpus file, and every miss with a diff (--summary: figures only);
//       see corpus_eval.hpp for the definitions. Exits 0 however many miss.
//
// Numeric dates (5/3) are read in the order of the locale (LC_ALL, LC_TIME,
// LANG), as the host does.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "civil_date.hpp"
#include "corpus_eval.hpp"
#include "explain.hpp"
#include "parse_line.hpp"

namespace {

constexpr std::string_view usage =
    "usage: tandor-parse                      (JSON request lines on standard input)\n"
    "       tandor-parse --explain REQUEST [--context FILE] [--today yyyy-MM-dd]\n"
    "       tandor-parse --eval [--summary] CORPUS.jsonl...\n"
    "\n"
    "--eval prints, per file, the share of requests exactly right (drafts equal to\n"
    "\"expect\", no field named in \"absent\") and the field accuracy. A field is one\n"
    "draft key (staffName, locationName, serviceTypeName, startTime, endTime,\n"
    "rrule, date, notes) set by the expected or the parsed draft at the same\n"
    "position; it is right when both hold the same value. A missing or extra\n"
    "draft counts each key it sets as wrong. It always exits 0 unless a file\n"
    "cannot be read.\n";

int answer_lines() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::cout << ai_shift_parser::cli::answer_line(line) << '\n' << std::flush;
  }
  return 0;
}

int explain(const std::vector<std::string_view>& args) {
  std::optional<std::string_view> request;
  std::string context = "{}";
  ai_shift_parser::civil_date today = ai_shift_parser::local_today();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--context" && i + 1 < args.size()) {
      std::ifstream file{std::string{args[++i]}};
      if (!file) {
        std::cerr << "tandor-parse: cannot read " << args[i] << '\n';
        return 2;
      }
      context.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } else if (args[i] == "--today" && i + 1 < args.size()) {
      const auto date = ai_shift_parser::parse_iso_date(args[++i]);
      if (!date) {
        std::cerr << "tandor-parse: --today takes yyyy-MM-dd\n";
        return 2;
      }
      today = *date;
    } else if (!request) {
      request = args[i];
    } else {
      std::cerr << usage;
      return 2;
    }
  }
  if (!request) {
    std::cerr << usage;
    return 2;
  }
  ai_shift_parser::cli::explain(*request, context, today, std::cout);
  return 0;
}

int evaluate(const std::vector<std::string_view>& args) {
  bool list_misses = true;
  std::vector<std::string> files;
  for (const auto arg : args) {
    if (arg == "--summary") {
      list_misses = false;
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty()) {
    std::cerr << usage;
    return 2;
  }
  return ai_shift_parser::cli::evaluate_corpus_files(files, list_misses, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return answer_lines();
  const std::string_view command = argv[1];
  const std::vector<std::string_view> rest(argv + 2, argv + argc);
  if (command == "--explain") return explain(rest);
  if (command == "--eval") return evaluate(rest);
  std::cout << usage;
  return command == "--help" || command == "-h" ? 0 : 2;
}
