// Times of day and their ranges: "9-5", "9am-5pm", "09:00-17:00",
// "9:30 to 5:30", "noon to 8", "7 till 3", "between 9 and 5",
// "from 8 in the morning until 4 in the afternoon", "10pm-6am", plus a lone
// start ("at 9am", "from 10:30") or end ("until 4pm").
//
// An hour written without am/pm is read as a working day: a range's start at
// 6-11 is morning, 12 is noon, 1-5 is afternoon; an unmarked end is the first
// matching clock time after the start ("9-5" = 09:00-17:00, "10-2" =
// 10:00-14:00). With one side marked, the other takes whichever half of the day
// makes the shift shortest ("10-6am" = 22:00-06:00).
//
// Hours written the continental way are on the 24-hour clock: "7h-11h",
// "19h30-23h", "14h" (the "h" touching the hour; "for 8h" is a length).
//
// A day-part word near an unmarked time moves it into that part of the day
// when the shift stays plausible (1 to 14 hours): "5:45-1:45 breakfast" is
// 05:45-13:45, "9-6 nights" 21:00-06:00, "mornings 9-6" 09:00-18:00. A word of
// the time of day outweighs a meal or service word ("early doors bar 10-6" is
// 10:00-18:00). A meal, service or trade moves the hour only to where such work
// starts: a morning trade before noon ("barista 5-11" is 05:00-11:00), an
// evening one from 16:00 to before 22:00 ("bartender 7-1" is 19:00-01:00,
// "waitress 6-11" 18:00-23:00, but "bar 10-6" stays 10:00-18:00).
// A length gives the end: "from 7am for 5 hours", "a 10 hour shift starting
// 8pm", "2pm for 90 mins", "for 1h30", "for an hour and a half", "for 2 and a
// half hours".
#pragma once

#include <cstddef>
#include <optional>

#include "mention.hpp"

namespace ai_shift_parser::rules {

std::optional<mention> recognise_time(const scan_input& in, std::size_t i);

// A length then its start: "a 10 hour shift starting 8pm".
std::optional<mention> recognise_duration_first(const scan_input& in, std::size_t i);

// The start hour (0-23) a bare working-day hour 1-12 stands for.
int working_day_start_hour(int hour);

}  // namespace ai_shift_parser::rules
