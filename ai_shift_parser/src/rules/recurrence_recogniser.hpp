// Repetition: weekday sets ("Mon–Fri", "Monday to Friday", "weekdays",
// "weekends", "Tuesdays and Thursdays", "Tue/Thu", "every Saturday",
// "on Sundays", "every other Saturday"), frequencies ("daily", "weekly",
// "every other week", "fortnightly", "biweekly", "monthly", "every 2 weeks"),
// endings ("for 6 weeks", "for 10 shifts", "for 6 cleans", "for 4 more
// lessons", "x8 visits", "until 30 June"; the nouns that count shifts are the
// vocabulary's units) and series starts ("starting 5 June").
//
// A weekday set is recurring when anything says so: every/each, a plural, a
// range, "weekdays"/"weekends", a "/" list, two short day names side by side
// with no joint ("tue thu"), a list of three or more days, or an amount of the
// series after a list ("mon+thu for 8 visits"). A lone singular weekday
// ("Monday", or the first of "Monday and Wednesday") is a one-off date
// instead: the next such day on or after today. "sat", "sun", "wed" and "mon"
// are days only beside a time, a day part, another day, "from"/"until"/"for",
// or closing a clause after a name or place.
#pragma once

#include <cstddef>
#include <optional>

#include "mention.hpp"

namespace ai_shift_parser::rules {

std::optional<mention> recognise_days(const scan_input& in, std::size_t i);
std::optional<mention> recognise_frequency(const scan_input& in, std::size_t i);
std::optional<mention> recognise_ending(const scan_input& in, std::size_t i);
std::optional<mention> recognise_series_start(const scan_input& in, std::size_t i);

}  // namespace ai_shift_parser::rules
