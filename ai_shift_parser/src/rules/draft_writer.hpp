// Writes a clause as a ParsedShiftDraft: names exactly as listed, times as
// "HH:mm", and either a one-off `date` or a recurring `rrule`, never both.
//
// A clause repeats when it has recurring weekdays, a frequency or an ending
// ("Monday 9-5 for 6 weeks" repeats on Mondays). Its rule is written in the
// canonical order FREQ;INTERVAL;BYDAY;COUNT|UNTIL:
//   FREQ     DAILY, WEEKLY or MONTHLY; weekdays make it WEEKLY even if "daily"
//            was said, and MONTHLY carries no BYDAY;
//   INTERVAL only when above 1;
//   BYDAY    the weekdays in week order MO,TU,WE,TH,FR,SA,SU; a weekly rule
//            with no weekday but a date takes that date's weekday;
//   COUNT    "for N shifts" gives N; "for N weeks" gives days per week × N
//            (7 for daily), divided by INTERVAL and rounded up; "for N months"
//            gives N for a monthly rule;
//   UNTIL    "until D" gives D as yyyymmddT235959Z; "for N months" on a
//            daily or weekly rule ends the day before today + N months.
// A series start the rule cannot hold ("starting 5 June") is kept in notes.
#pragma once

#include <string>

#include "../schema.hpp"
#include "clauses.hpp"

namespace ai_shift_parser::rules {

std::string format_clock(int minutes_after_midnight);  // "HH:mm"

std::string recurrence_rule(const clause& c, civil_date today);

parsed_shift_draft write_draft(const clause& c, const name_index& names, civil_date today,
                               const std::string& notes);

}  // namespace ai_shift_parser::rules
