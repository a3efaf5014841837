// Calendar dates: "today", "tomorrow", "the day after tomorrow", "next Monday",
// "this Friday", "on the 5th", "Dec 19", "19th of December 2027", ISO
// "2027-01-04", and numeric "5/3" or "5/3/27" read in the machine's date order.
//
// A date without a year is the next occurrence on or after today. "this X" is
// the next X on or after today; "next X" is X in the following Monday-based
// week. "the 5th" is the next 5th of a month on or after today.
#pragma once

#include <cstddef>
#include <optional>

#include "mention.hpp"

namespace ai_shift_parser::rules {

struct read_date {
  civil_date date;
  std::size_t next;  // first token after the date
};

// A date expression starting exactly at token j (no leading "on").
std::optional<read_date> read_date_expression(const scan_input& in, std::size_t j);

// A one-off date mention, with an optional leading "on".
std::optional<mention> recognise_date(const scan_input& in, std::size_t i);

}  // namespace ai_shift_parser::rules
