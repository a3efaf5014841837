// The deterministic rules engine: request + names-only context + today → the
// drafts. Pure: no clock and no locale; the caller passes today's date and the
// numeric date order. Its only state is the cache of context indexes
// (context_cache.hpp), which never changes an answer.
//
// Bounded work: only the first max_request_bytes of the request are read (cut
// at a code-point boundary) and at most max_tokens tokens of them; every
// recogniser looks a bounded number of tokens ahead, so the work is linear in
// the request plus the context.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "../civil_date.hpp"
#include "../date_order.hpp"
#include "../schema.hpp"
#include "clauses.hpp"
#include "notes.hpp"
#include "scanner.hpp"

namespace ai_shift_parser::rules {

inline constexpr std::size_t max_request_bytes = 4000;
inline constexpr std::size_t max_tokens = 1000;

struct engine_input {
  std::string_view request;  // valid UTF-8
  std::string_view context;  // {"locations":[...],"serviceTypes":[...],"staff":[...]}
  civil_date today;
  numeric_date_order numeric_dates = date_order::month_first;
};

// One draft per distinct shift or series, in request order.
parsed_schedule parse_schedule(const engine_input& input);
// The single best draft: the clause that fills most fields, the first on a
// tie; an empty draft when the request holds nothing.
parsed_shift_draft parse_shift(const engine_input& input);

// How one request was read, stage by stage, for tools that show it
// (tandor-parse --explain). Everything it refers to lives only during the
// observer's call.
struct engine_trace {
  std::string_view request;  // the part that was read
  const std::vector<token>& tokens;
  const name_index& names;
  const scan_result& scanned;
  bool asks_for_shifts = false;
  const std::vector<clause>* clauses = nullptr;  // after sharing; null when not asked
  const collected_notes* notes = nullptr;        // null when not asked
};
using engine_observer = std::function<void(const engine_trace&)>;

// parse_schedule, calling `observer` once with the reading before returning.
parsed_schedule parse_schedule(const engine_input& input, const engine_observer& observer);

}  // namespace ai_shift_parser::rules
