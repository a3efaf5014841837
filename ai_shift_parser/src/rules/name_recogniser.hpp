// Names from the context: staff (full name in any letter case, or a first
// name or surname that only one listed person has, also as "Jane's"),
// locations ("at Downtown", "@ Downtown", "in the North Wing"; without a
// preposition only when written exactly as listed) and service types
// ("for Cleaning", "cleaning shift", "a sleep-in").
//
// A first name or surname that is also a grammar word (a weekday, a month,
// "tomorrow"…) never stands for a person alone, and one that is an everyday
// word ("Will") only when capitalised. An ambiguous first name gives a staff
// mention with no entry: someone was named, but not anyone we may write.
//
// Where no exact reading fits, the near-name stage (near_names.hpp) reads
// names written loosely: "Marylou", "Rene", "Sara K", "cooks", "recepton",
// "at the yard".
#pragma once

#include <cstddef>
#include <optional>

#include "mention.hpp"

namespace ai_shift_parser::rules {

// Matches of two or more words, and any location or service introduced by its
// preposition or article; tried before dates and times.
std::optional<mention> recognise_long_name(const scan_input& in, std::size_t i);
// One-word names, first names or surnames and near names; tried after dates
// and times.
std::optional<mention> recognise_short_name(const scan_input& in, std::size_t i);

}  // namespace ai_shift_parser::rules
