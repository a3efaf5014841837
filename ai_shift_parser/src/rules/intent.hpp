// Whether a request asks for shifts at all. Questions ("what's on tomorrow?",
// "who is working Monday?") and requests that take shifts away ("cancel
// Jane's shift", "Sam is off tomorrow", "Jane is on leave Monday") yield no
// drafts, whatever dates or names they mention.
#pragma once

#include "scanner.hpp"

namespace ai_shift_parser::rules {

bool asks_for_shifts(const scan_input& in, const scan_result& scanned);

}  // namespace ai_shift_parser::rules
