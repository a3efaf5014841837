// tandor-parse --eval: how close the parser comes to a corpus file (the same
// JSON Lines cases the corpus tests read), as figures rather than a verdict.
//
// Per file it prints the share of requests answered exactly as expected and
// the field accuracy, then every miss with a diff. Definitions:
//   request right  its drafts equal "expect" (same drafts, same order, same
//                  values) and no draft carries a field listed in "absent";
//   field          one key of a draft (staffName, locationName,
//                  serviceTypeName, startTime, endTime, rrule, date, notes)
//                  that the expected draft or the parsed draft at the same
//                  position sets; it is right when both set it to the same
//                  value. A draft with no partner at its position (missing or
//                  extra) counts every key it sets as a wrong field. Keys
//                  neither sets are not counted, so a request expecting no
//                  drafts and getting none adds no field. A shift-mode case
//                  is one draft ({} being none). Cases with only "absent"
//                  count as requests, not fields.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ai_shift_parser::cli {

struct corpus_figures {
  int requests = 0;
  int requests_right = 0;
  int fields = 0;
  int fields_right = 0;
};

// Evaluates one file; prints its misses (when `list_misses`) and its figures.
// Returns false when the file cannot be read or holds no case.
bool evaluate_corpus_file(const std::string& path, bool list_misses, std::ostream& out,
                          corpus_figures& figures);

// Every file in turn; exit status 0 unless a file could not be read.
int evaluate_corpus_files(const std::vector<std::string>& paths, bool list_misses,
                          std::ostream& out);

}  // namespace ai_shift_parser::cli
