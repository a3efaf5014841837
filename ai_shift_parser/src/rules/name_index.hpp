// The names of the names-only context, indexed for matching against request
// tokens. Keys are the names' word and number tokens, case-folded; punctuation
// inside a name ("Sleep-in", "St. Mary's") is not part of the key, so the
// request may write it or leave it out.
//
// Bounded work: at most max_names names per list are indexed, and names of
// more than max_name_words words are never matched.
#pragma once

#include <array>
#include <cstdint>
#include <span>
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

// The logical tables of name_index::keys, one group of keys each.
enum class name_table : std::uint16_t {
  staff_keys,
  location_keys,
  service_keys,
  staff_first_words,  // a staff name's first word -> entry or ambiguous
  staff_last_words,   // its last word -> entry or ambiguous
};

struct name_list {
  std::vector<std::string_view> names;  // as listed, in list order
  // This list's group in name_index::keys: key words -> first entry with that
  // key; every leading part of a key is also present, with leading_words_only
  // unless it is a key itself, so a match can stop as soon as no name goes on
  // with the request's next word.
  name_table keys = name_table::staff_keys;
  // Where each name's loose parts start in name_index::loose_parts; one more
  // element than names. A name too long to match has none.
  std::vector<std::uint32_t> part_start;
  // Per name, the initial_bit of the first byte of each of its loose parts.
  // Every near-name reading begins the request's first word with the first
  // letter of one of the name's parts (near_names.hpp), so a name whose bits
  // miss that letter cannot score and the near-name stage passes over it.
  std::vector<std::uint64_t> part_initials;
  // The same, turned round: for each of the 64 initial bits, the entries
  // whose part_initials hold it, in list order, so the near-name stage visits
  // only those. Bit b's entries are by_initial[initial_start[b] ..
  // initial_start[b + 1]).
  std::array<std::uint32_t, 65> initial_start{};
  std::vector<std::uint32_t> by_initial;
  // The first key words of this list's names, as one bit each (the low eight
  // bits of their word_hash): a request word whose bit is clear begins no
  // listed name, which saves the key lookup at most tokens.
  std::array<std::uint64_t, 4> opening_words{};
};

// Whether a word (by its word_hash) may begin one of `list`'s names.
inline bool may_open_name(const name_list& list, std::uint64_t word_hash) {
  const std::uint64_t bit = word_hash & 255u;
  return ((list.opening_words[bit >> 6] >> (bit & 63u)) & 1u) != 0;
}

// A byte's bit in name_list::part_initials: its low six bits, so bytes that
// share a bit only make a name looked at that could have been passed over.
inline std::uint64_t initial_bit(char first_byte) {
  return std::uint64_t{1} << (static_cast<unsigned char>(first_byte) & 63u);
}

// The entries of `list` whose part_initials hold bit number `bit` (0..63),
// in list order.
inline std::span<const std::uint32_t> entries_with_initial(const name_list& list, unsigned bit) {
  return {list.by_initial.data() + list.initial_start[bit],
          list.initial_start[bit + 1] - list.initial_start[bit]};
}

// Names view the context text passed to build_name_index (which must outlive
// the index) or the index's own storage.
struct name_index {
  name_list staff{{}, name_table::staff_keys, {}, {}, {}, {}, {}};
  name_list locations{{}, name_table::location_keys, {}, {}, {}, {}, {}};
  name_list services{{}, name_table::service_keys, {}, {}, {}, {}, {}};
  // Every list's keys and the staff first and last words in one map, so a
  // call fills one table instead of five small ones.
  word_sequence_map keys;
  // Every name's space-separated parts in loose form (name_matching.hpp):
  // "Mary-Lou Smith" -> "marylou", "smith"; "René" -> "rene". Near-name
  // matching compares request words with these.
  std::vector<std::string_view> loose_parts;
  // Per loose part, worked out once per context for the near-name stage:
  // its byte_mask and its word_stem (name_matching.hpp).
  std::vector<std::uint64_t> loose_masks;
  std::vector<std::string_view> loose_stems;
  text_arena storage;  // names written with JSON escapes, folded key words, loose parts
};

// The loose parts of entry `entry` of `list`.
inline std::span<const std::string_view> loose_parts_of(const name_index& index,
                                                        const name_list& list, std::size_t entry) {
  const std::uint32_t begin = list.part_start[entry];
  return {index.loose_parts.data() + begin, list.part_start[entry + 1] - begin};
}

// The value of `words` (whose sequence hash is given) in `table`, or null.
inline const int* find_key(const name_index& index, name_table table,
                           std::span<const std::string_view> words, std::uint64_t hash) {
  return index.keys.find(static_cast<std::uint16_t>(table), words, hash);
}

// Reads {"locations":[...],"serviceTypes":[...],"staff":[...]}; names that are
// not strings are skipped, and text that is not such an object gives empty
// lists (the request can still yield times and dates). See context_reader.hpp.
name_index build_name_index(std::string_view context_json);

}  // namespace ai_shift_parser::rules
