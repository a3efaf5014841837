// Loose comparison of words with listed names: the text operations the
// near-name stage (near_names.hpp) scores with.
//
// Inputs are already case-folded (utf8.hpp's fold_case). The loose form goes
// further: Latin letters lose their accents ("rené" -> "rene", "ß" -> "ss",
// "æ" -> "ae") and everything that is not a letter or a digit is dropped
// ("mary-lou" -> "marylou", "o'brien" -> "obrien"). Letters of other scripts
// are kept as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ai_shift_parser::rules {

// Writes the loose form of `folded` (valid UTF-8) to out and returns its
// length, which is never more than folded.size().
std::size_t write_loose(std::string_view folded, char* out);

// True when `folded` is its own loose form (lower-case ASCII letters and
// digits only), so callers can skip the copy.
bool is_loose(std::string_view folded);

// Edits (insertions, deletions, substitutions, swaps of two neighbouring
// bytes) that turn `a` into `b`, or limit + 1 when more than `limit` are
// needed. Strings longer than max_edit_length bytes are never near anything.
inline constexpr std::size_t max_edit_length = 48;
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit);

// The byte values of `text` as one bit each, grouped by their low six bits.
// Each edit brings in at most one value the other text lacks, so when
// popcount(byte_mask(a) & ~byte_mask(b)) or the reverse exceeds `limit`,
// edit_distance(a, b, limit) is past the limit; callers that keep the masks
// of listed words test this before calling it.
inline std::uint64_t byte_mask(std::string_view text) {
  std::uint64_t mask = 0;
  for (const char c : text) mask |= std::uint64_t{1} << (static_cast<unsigned char>(c) & 63u);
  return mask;
}

// Whether `bits` has more than `limit` bits set. Clears the lowest bit once
// per allowed edit, which for the small limits here is cheaper than a
// popcount the target may not have as one instruction.
inline bool more_bits_than(std::uint64_t bits, std::size_t limit) {
  for (std::size_t k = 0; k < limit && bits != 0; ++k) bits &= bits - 1;
  return bits != 0;
}

// Whether the byte masks of two texts rule out edit_distance(a, b, limit)
// within the limit (see byte_mask).
inline bool masks_too_far(std::uint64_t mask_a, std::uint64_t mask_b, std::size_t limit) {
  return more_bits_than(mask_a & ~mask_b, limit) || more_bits_than(mask_b & ~mask_a, limit);
}

// The misspelling a word of `length` loose bytes may carry: none below five
// letters ("Sam" and "Ben", "Tom" and "Tim" stay apart), one up to eight, two
// from nine ("recepton" for "reception").
std::size_t allowed_edits(std::size_t length);

// Whether two loose given names are spellings of one name that differ only
// in how a sound is written: the ending "y", "ie", "i", "ey" or "ee"
// ("holly"/"hollie", "katy"/"katie"), "ph" for "v" ("stephen"/"steven"), or
// "ai" for "a" ("jaimie"/"jamie"). Both keep at least three letters before
// the ending; equal names are no variant.
bool same_name_sound(std::string_view a, std::string_view b);

// The common stem of English word forms, for service names: "cooks",
// "cooking" and "cooker" -> "cook"; "gardening" -> "garden"; "nurses",
// "nursing" -> "nurs" like "nurse"; "deliveries" and "delivery" ->
// "deliver"; "waitress", "waiter" and "waiting" -> "wait". Stems are compared with each other, never shown. The result is a
// prefix of `loose`.
std::string_view word_stem(std::string_view loose);

}  // namespace ai_shift_parser::rules
