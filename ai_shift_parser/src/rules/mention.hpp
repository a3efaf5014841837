// What a recogniser proposes: one piece of a shift found over a span of request
// tokens. Mentions never overlap; the scanner keeps them in request order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../civil_date.hpp"
#include "../date_order.hpp"
#include "name_index.hpp"
#include "tokenizer.hpp"

namespace ai_shift_parser::rules {

enum class mention_kind {
  staff,        // entry = staff index, or ambiguous_entry for a person we cannot name
  location,     // entry = location index
  service,      // entry = service index
  time,         // start_minutes and/or end_minutes
  date,         // a one-off date
  days,         // a weekday set; recurring unless a lone singular weekday
  frequency,    // daily, weekly, monthly, with interval
  ending,       // count, weeks, months or until
  start_date,   // "starting 5 June": the first date of a series
  notes,        // free text the request marks as a note
};

enum class frequency { daily, weekly, monthly };
enum class ending_kind { count, weeks, months, until };

inline constexpr std::uint8_t all_weekdays_mask = 0x7F;  // bit 0 = Monday … bit 6 = Sunday

struct mention {
  mention_kind kind = mention_kind::notes;
  std::size_t first = 0;  // token span [first, last)
  std::size_t last = 0;

  int entry = ambiguous_entry;
  std::optional<int> start_minutes;  // minutes after midnight
  std::optional<int> end_minutes;
  // A range with neither side marked nor a day part near it ("6-11"): its
  // half of the day is the working-day guess, which a clause before it may
  // settle (see clauses.hpp).
  bool half_guessed = false;
  civil_date date{};
  std::uint8_t days = 0;
  bool recurring = false;
  int interval = 1;
  frequency freq = frequency::weekly;
  ending_kind ending = ending_kind::count;
  int amount = 0;
  std::string text;  // notes
};

// What every recogniser reads.
struct scan_input {
  std::string_view text;  // the request the tokens index into
  const std::vector<token>& tokens;
  const name_index& names;
  civil_date today;
  numeric_date_order numeric_dates;
};

}  // namespace ai_shift_parser::rules
