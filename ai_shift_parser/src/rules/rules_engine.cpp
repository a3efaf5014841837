/*
 * Turns one request into shift drafts. analyse reads a bounded prefix of the request, tokenises it
 * against the session's shared name index and scans it into mentions. Only when the request asks
 * for shifts does it group the mentions into clauses, share fields between them, and write one
 * draft per clause together with its notes. parse_schedule keeps the drafts whose clause holds a
 * shift by itself, and parse_shift keeps the one whose clause fills the most fields. A given
 * observer is called once per analysis, on either path.
 */
#include "rules_engine.hpp"

#include "../utf8.hpp"
#include "clauses.hpp"
#include "context_cache.hpp"
#include "draft_writer.hpp"
#include "intent.hpp"
#include "notes.hpp"
#include "scanner.hpp"
#include "time_word_slips.hpp"

namespace ai_shift_parser::rules {

namespace {

struct analysed {
  std::vector<parsed_shift_draft> drafts;  // one per clause
  std::vector<int> filled;                 // fields each clause fills
  std::vector<bool> enough;                // holds a shift by itself
};

// Scores from 0 to 5, with a when and an ending counted once together; staff plus a time scores 2.
int filled_fields(const clause& c) {
  return static_cast<int>(c.staff.has_value()) + static_cast<int>(c.location.has_value()) +
         static_cast<int>(c.service.has_value()) + static_cast<int>(c.has_time()) +
         static_cast<int>(c.has_when() || c.ending.has_value());
}

analysed analyse(const engine_input& input, const engine_observer* observer = nullptr) {
  analysed result;
  const std::string_view request = utf8_prefix(input.request, max_request_bytes);
  text_arena folded_words(request.size());
  auto tokens = tokenize(request, max_tokens, folded_words);
  // The same context text comes with every request of a session: its index
  // is built once and shared (context_cache.hpp).
  const auto shared_names = shared_name_index(input.context);
  const name_index& names = *shared_names;
  read_slips_in_day_words(tokens, names);
  const scan_input in{request, tokens, names, input.today, input.numeric_dates};
  const auto scanned = scan(in);
  // Returning here leaves all three vectors empty, so both callers produce an empty result.
  if (!asks_for_shifts(in, scanned)) {
    if (observer != nullptr) (*observer)(engine_trace{request, tokens, names, scanned});
    return result;
  }

  auto clauses = group_into_clauses(scanned.mentions, tokens, request);
  note_own_day_parts(clauses, tokens, scanned.leftover);
  share_between_clauses(clauses);
  const auto notes = collect_notes(in, scanned, clauses);
  result.drafts.reserve(clauses.size());
  result.filled.reserve(clauses.size());
  result.enough.reserve(clauses.size());
  for (std::size_t i = 0; i < clauses.size(); ++i) {
    // The clause's own notes come first and the shared notes after "; ": own "a" and shared "b"
    // give "a; b".
    std::string text = notes.shared;
    if (!notes.per_clause[i].empty()) {
      text = text.empty() ? notes.per_clause[i] : notes.per_clause[i] + "; " + text;
    }
    const clause& c = clauses[i];
    result.drafts.push_back(write_draft(c, names, input.today, text));
    const int filled = filled_fields(c);
    result.filled.push_back(filled);
    // A clause needs a time, a when or an ending, and at least two filled fields. Staff plus
    // "Monday" qualifies; staff alone does not.
    result.enough.push_back((c.has_time() || c.has_when() || c.ending) && filled >= 2);
  }
  if (observer != nullptr) {
    (*observer)(engine_trace{request, tokens, names, scanned, true, &clauses, &notes});
  }
  return result;
}

}  // namespace

parsed_schedule parse_schedule(const engine_input& input) {
  return parse_schedule(input, engine_observer{});
}

parsed_schedule parse_schedule(const engine_input& input, const engine_observer& observer) {
  // An empty std::function becomes null, so analyse skips tracing.
  auto found = analyse(input, observer ? &observer : nullptr);
  parsed_schedule schedule;
  for (std::size_t i = 0; i < found.drafts.size(); ++i) {
    if (found.enough[i]) schedule.shifts.push_back(std::move(found.drafts[i]));
  }
  return schedule;
}

parsed_shift_draft parse_shift(const engine_input& input) {
  auto found = analyse(input);
  // best starts past the end, and only a strictly higher count replaces it. Ties therefore keep
  // the earliest clause, and when every clause fills nothing, an empty draft is returned.
  std::size_t best = found.drafts.size();
  int best_filled = 0;
  for (std::size_t i = 0; i < found.drafts.size(); ++i) {
    if (found.filled[i] > best_filled) {
      best = i;
      best_filled = found.filled[i];
    }
  }
  if (best == found.drafts.size()) return {};
  return std::move(found.drafts[best]);
}

}  // namespace ai_shift_parser::rules
