// The names of the names-only context, indexed for matching against request
// tokens. Keys are the names' word and number tokens, case-folded; punctuation
// inside a name ("Sleep-in", "St. Mary's") is not part of the key, so the
// request may write it or leave it out.
//
// Bounded work: at most max_names names per list are indexed, and names of
// more than max_name_words words are never matched.
#pragma once

#include <string_view>
#include <vector>

#include "text_arena.hpp"
#include "word_sequence_map.hpp"

namespace ai_shift_parser::rules {

inline constexpr std::size_t max_names = 20000;
inline constexpr std::size_t max_name_words = 8;
inline constexpr int ambiguous_entry = -1;
// The value of a key sequence that only begins longer names.
inline constexpr int leading_words_only = -2;

struct name_list {
  std::vector<std::string_view> names;  // as listed, in list order
  // Key words -> first entry with that key; every leading part of a key is
  // also present, with leading_words_only unless it is a key itself, so a
  // match can stop as soon as no name goes on with the request's next word.
  word_sequence_map by_key;
  word_sequence_map by_first;  // a staff name's first word -> entry or ambiguous
  word_sequence_map by_last;   // its last word -> entry or ambiguous
};

// Names view the context text passed to build_name_index (which must outlive
// the index) or the index's own storage.
struct name_index {
  name_list staff;
  name_list locations;
  name_list services;
  text_arena storage;  // names written with JSON escapes, folded key words
};

// Reads {"locations":[...],"serviceTypes":[...],"staff":[...]}; names that are
// not strings are skipped, and text that is not such an object gives empty
// lists (the request can still yield times and dates). See context_reader.hpp.
name_index build_name_index(std::string_view context_json);

}  // namespace ai_shift_parser::rules
