// The names of the names-only context, indexed for matching against request
// tokens. Keys are the names' word and number tokens, case-folded, joined by
// single spaces; punctuation inside a name ("Sleep-in", "St. Mary's") is not
// part of the key, so the request may write it or leave it out.
//
// Bounded work: at most max_names names per list are indexed, and names of
// more than max_name_words words are never matched.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ai_shift_parser::rules {

inline constexpr std::size_t max_names = 20000;
inline constexpr std::size_t max_name_words = 8;
inline constexpr int ambiguous_entry = -1;

struct name_list {
  std::vector<std::string> names;                 // as listed, in list order
  std::unordered_map<std::string, int> by_key;    // key -> first entry with it
  std::unordered_map<std::string, int> by_first;  // a staff name's first word -> entry or ambiguous
  std::unordered_map<std::string, int> by_last;   // its last word -> entry or ambiguous
};

struct name_index {
  name_list staff;
  name_list locations;
  name_list services;
};

// Reads {"locations":[...],"serviceTypes":[...],"staff":[...]}; names that are
// not strings are skipped, and text that is not such an object gives empty
// lists (the request can still yield times and dates).
name_index build_name_index(std::string_view context_json);

// The matching key of a text, as described above.
std::string name_key(std::string_view text);

}  // namespace ai_shift_parser::rules
