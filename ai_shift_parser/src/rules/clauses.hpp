// Refiners that turn the mentions of one request into clauses, one per shift
// or series, and let each clause take what the request shares.
//
// Grouping: mentions join the current clause until one would set a field the
// clause already has (a second person, a second time range, another day or
// date); that mention opens the next clause. So "Jane Mon 9-5 and Sam Tue 10-2"
// gives two clauses whatever joins them, while "Jane, Monday, 9-5" stays one.
//
// Sharing: a clause missing a field takes it from the nearest clause before it
// that names one, else the nearest after it: "Jane and Sam Monday 9-5" books
// both on Monday, "… at Downtown, and Sam Saturdays 10-2" puts Sam at Downtown
// too. A person who was named but is not listed is not missing, so nobody is
// invented for them. Days, frequency and ending travel together; an ending
// alone reaches a clause of the same kind (repeating, or a one-off day) that
// did not say how long. A clause that names its own part of the day but no
// hours ("…, Chloe closing") takes no hours from another.
//
// Handovers: a clause whose hours say neither am nor pm and name no part of
// the day, starting at the clock hour the clause before it ends, continues
// from there: "Anna and Ben sat 12-6, Chloe 6-11" gives Chloe 18:00-23:00,
// "…fri 7-3, Luca 3-11, Kwame 11-7" gives Kwame 23:00-07:00. Clauses that
// name different days of their own are not handovers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mention.hpp"

namespace ai_shift_parser::rules {

struct series_ending {
  ending_kind kind = ending_kind::count;
  int amount = 0;
  civil_date until{};
};

struct clause {
  std::size_t first_token = 0;  // span of the clause's own mentions
  std::size_t last_token = 0;

  std::optional<int> staff;  // an entry, or ambiguous_entry for someone unlisted
  std::optional<int> location;
  std::optional<int> service;
  std::optional<int> start_minutes;
  std::optional<int> end_minutes;
  bool half_guessed = false;  // the time's half of the day is the working-day guess
  bool handover = false;      // the time was moved to continue from the clause before

  std::optional<civil_date> date;  // one-off
  std::uint8_t days = 0;           // recurring weekdays, bit 0 = Monday
  std::optional<frequency> freq;
  int interval = 1;
  std::optional<series_ending> ending;
  std::optional<civil_date> start_date;
  std::string start_text;  // "starting 5 June" as written
  // The clause names its own part of the day without a time ("Chloe
  // closing"): it is another shift than a neighbour's hours, so it takes none.
  bool own_day_part = false;

  bool has_when() const { return date || days != 0 || freq; }
  bool repeats() const { return days != 0 || freq.has_value(); }
  bool has_time() const { return start_minutes || end_minutes; }
};

// `text` is the request the mentions' tokens index into.
std::vector<clause> group_into_clauses(const std::vector<mention>& mentions,
                                       const std::vector<token>& tokens, std::string_view text);

// Marks the clauses whose own words name a part of the day ("closing",
// "nights") that no recogniser took: the leftover words from the clause's
// first mention up to the next clause, stopping at punctuation or a joint
// after its last mention. `leftover` is the scanner's, per token.
void note_own_day_parts(std::vector<clause>& clauses, const std::vector<token>& tokens,
                        const std::vector<bool>& leftover);

void share_between_clauses(std::vector<clause>& clauses);

}  // namespace ai_shift_parser::rules
