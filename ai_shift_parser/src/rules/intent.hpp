// Whether a request asks for shifts at all. Questions ("what's on tomorrow?",
// "who is working Monday?"), requests that take shifts away ("cancel Jane's
// shift", "Sam is off tomorrow", "Jane is on leave Monday"), remarks ("the
// cooks were great today") and news about a listed person or place ("Jean
// handed in his notice today", "Maple Lodge is closed sat", "Piotr was
// brilliant on nights sat 10-7") yield no drafts, whatever dates or names they
// mention. A sentence books when it assigns work: a person or place with a
// time, or a booking form ("Can you do Jane tomorrow 9-5").
#pragma once

#include "scanner.hpp"

namespace ai_shift_parser::rules {

enum class request_intent {
  books,              // asks for shifts
  question,           // opens with a question word
  takes_shifts_away,  // cancels, or gives time off or leave
  remark,             // comments or news with no time to work
  report,             // says something of the person or place it opens with
};

request_intent read_intent(const scan_input& in, const scan_result& scanned);

inline bool asks_for_shifts(const scan_input& in, const scan_result& scanned) {
  return read_intent(in, scanned) == request_intent::books;
}

}  // namespace ai_shift_parser::rules
