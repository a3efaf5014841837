// Runs the recognisers over the request tokens from left to right: at each
// token the first recogniser that matches takes its span, so the order below
// is the precedence between readings (a listed "Alex Monday" before the
// weekday, "until 30 June" before "until 5", "for Cleaning" before "for 6
// weeks"). Then names the request gives that the context does not list
// ("Bob Monday 9-5", "Jane Doe") become staff mentions with no entry, so they
// are neither invented nor inherited from a neighbour.
#pragma once

#include <vector>

#include "mention.hpp"

namespace ai_shift_parser::rules {

struct scan_result {
  std::vector<mention> mentions;  // in request order, not overlapping
  std::vector<bool> leftover;     // per token: covered by no mention
};

scan_result scan(const scan_input& in);

}  // namespace ai_shift_parser::rules
