#include "name_matching.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ai_shift_parser::rules {

namespace {

// Base letters of the lower-case letters U+00E0..U+00FF, one per code point.
// '*' marks a letter written with two ("æ" -> "ae", "þ" -> "th"), '-' a code
// point that is not a letter ("÷").
constexpr std::string_view latin1_bases = "aaaaaa*ceeeeiiiidnooooo-ouuuuy*y";
// The same for U+0100..U+017F (Latin Extended-A, capitals and lower case).
constexpr std::string_view extended_a_bases =
    "aaaaaaccccccccdd"
    "ddeeeeeeeeeegggg"
    "gggghhhhiiiiiiii"
    "ii**jjkkklllllll"
    "lllnnnnnnnnnoooo"
    "oo**rrrrrrssssss"
    "sstttttttuuuuuuu"
    "uuuuwwyyyzzzzzzs";

// U+1EA0..U+1EF9, the Vietnamese letters of Latin Extended Additional
// (also Yoruba "ẹ", "ọ").
constexpr std::string_view vietnamese_bases =
    "aaaaaaaaaaaaaaaaaaaaaaaa"
    "eeeeeeeeeeeeeeee"
    "iiii"
    "oooooooooooooooooooooooo"
    "uuuuuuuuuuuuuu"
    "yyyyyyyy";

static_assert(vietnamese_bases.size() == 0x1EF9 - 0x1EA0 + 1);
static_assert(latin1_bases.size() == 0x20);
static_assert(extended_a_bases.size() == 0x80);

// The two letters of a code point marked '*' above.
std::string_view two_letter_base(char32_t cp) {
  switch (cp) {
    case 0xE6: return "ae";
    case 0xFE: return "th";
    case 0x132: case 0x133: return "ij";
    case 0x152: case 0x153: return "oe";
    default: return "";
  }
}

// Base letters of the other accented Latin letters names use: Latin
// Extended-B (Vietnamese "ơ", "ư", Romanian "ș", "ț", Pinyin tones) and the
// dotted letters of Latin Extended Additional ("ṣ", "ḍ"). 0 for none.
char other_latin_base(char32_t cp) {
  if (cp >= 0x1EA0 && cp <= 0x1EF9) return vietnamese_bases[cp - 0x1EA0];
  if (cp >= 0x1CD && cp <= 0x1DC) return cp <= 0x1CE ? 'a' : cp <= 0x1D0 ? 'i' : cp <= 0x1D2 ? 'o' : 'u';
  switch (cp) {
    case 0x1A0: case 0x1A1: return 'o';
    case 0x1AF: case 0x1B0: return 'u';
    case 0x218: case 0x219: case 0x1E62: case 0x1E63: return 's';
    case 0x21A: case 0x21B: case 0x1E6C: case 0x1E6D: return 't';
    case 0x1E0C: case 0x1E0D: return 'd';
    case 0x1E24: case 0x1E25: return 'h';
    case 0x1E46: case 0x1E47: return 'n';
    case 0x1E92: case 0x1E93: return 'z';
    default: return 0;
  }
}

bool is_ascii_kept(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A consonant doubled before "-ing"/"-er" ("shopping", "runner") that the
// plain word writes once. Doubled l, s, f and z belong to the word ("billing").
bool doubled_before_suffix(std::string_view stem) {
  if (stem.size() < 4) return false;
  const char last = stem.back();
  if (last != stem[stem.size() - 2]) return false;
  return std::string_view{"aeioulsfz"}.find(last) == std::string_view::npos;
}

}  // namespace

std::size_t write_loose(std::string_view folded, char* out) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < folded.size()) {
    const auto b0 = static_cast<unsigned char>(folded[i]);
    if (b0 < 0x80) {
      if (is_ascii_kept(static_cast<char>(b0))) out[used++] = static_cast<char>(b0);
      ++i;
      continue;
    }
    const std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
    if (length == 2 && i + 1 < folded.size()) {
      const char32_t cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(folded[i + 1]) & 0x3Fu);
      i += 2;
      char base = 0;
      if (cp == 0xDF) {
        out[used++] = 's';
        out[used++] = 's';
        continue;
      }
      if (cp >= 0xC0 && cp <= 0xDE) base = latin1_bases[cp + 0x20 - 0xE0];  // unfolded capital
      if (cp >= 0xE0 && cp <= 0xFF) base = latin1_bases[cp - 0xE0];
      if (cp >= 0x100 && cp <= 0x17F) base = extended_a_bases[cp - 0x100];
      if (cp >= 0x180 && cp <= 0x24F) base = other_latin_base(cp);
      // Combining accents (a letter typed as "e" + U+0301) are dropped.
      if (cp >= 0x300 && cp <= 0x36F) continue;
      if (base == '-') continue;
      if (base == '*') {
        const std::string_view pair = two_letter_base(cp);
        out[used++] = pair[0];
        out[used++] = pair[1];
        continue;
      }
      if (base != 0) {
        out[used++] = base;
        continue;
      }
      // Other two-byte letters (Greek, Cyrillic…) are kept as written.
      out[used++] = folded[i - 2];
      out[used++] = folded[i - 1];
      continue;
    }
    // Longer code points: dashes, quotes and spaces are dropped, other
    // scripts kept.
    const std::size_t take = std::min(length, folded.size() - i);
    const std::string_view written = folded.substr(i, take);
    i += take;
    if (take == 3) {
      const char32_t cp = ((b0 & 0x0Fu) << 12) |
                          ((static_cast<unsigned char>(written[1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(written[2]) & 0x3Fu);
      if (const char base = other_latin_base(cp)) {
        out[used++] = base;
        continue;
      }
    }
    if (written.starts_with("\u2010") || written.starts_with("\u2011") ||
        written.starts_with("\u2012") || written.starts_with("\u2013") ||
        written.starts_with("\u2014") || written.starts_with("\u2018") ||
        written.starts_with("\u2019")) {
      continue;
    }
    for (const char c : written) out[used++] = c;
  }
  return used;
}

bool is_loose(std::string_view folded) {
  return std::all_of(folded.begin(), folded.end(), is_ascii_kept);
}

std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t too_far = limit + 1;
  if (a.size() > max_edit_length || b.size() > max_edit_length) return too_far;
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return too_far;
  // Every edit brings in at most one byte value the other text lacks, so
  // more such values on either side than `limit` rule the pair out at once.
  // Byte values are grouped by their low six bits, which only lets through
  // pairs the alignment then rules out.
  const std::uint64_t in_a = byte_mask(a);
  const std::uint64_t in_b = byte_mask(b);
  if (masks_too_far(in_a, in_b, limit)) return too_far;
  // Optimal string alignment, every value capped at cap = reach + 1. A cell
  // (i, j) is at least |i - j| edits, so only the band |i - j| <= reach is
  // worked out; the cells around it hold the cap, which is their capped value.
  // Three rows take turns: the two before (for swaps) and the current one.
  const std::size_t reach = std::min(limit, max_edit_length);
  const auto cap = static_cast<std::uint8_t>(reach + 1);
  std::array<std::array<std::uint8_t, max_edit_length + 2>, 3> rows;
  for (auto& row : rows) row.fill(cap);
  std::uint8_t* before = rows[0].data();
  std::uint8_t* previous = rows[1].data();
  std::uint8_t* current = rows[2].data();
  for (std::size_t j = 0; j <= std::min(b.size(), reach); ++j) {
    previous[j] = static_cast<std::uint8_t>(j);
  }
  std::size_t previous_best = 0;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const std::size_t lo = i > reach ? i - reach : 1;
    const std::size_t hi = std::min(b.size(), i + reach);
    // This buffer last held the row three before, whose band reached lo - 1.
    current[0] = static_cast<std::uint8_t>(std::min(i, reach + 1));
    current[lo - 1] = lo == 1 ? current[0] : cap;
    std::size_t row_best = current[0];
    for (std::size_t j = lo; j <= hi; ++j) {
      const unsigned cost = a[i - 1] == b[j - 1] ? 0u : 1u;
      unsigned d = std::min({previous[j] + 1u, current[j - 1] + 1u, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d = std::min(d, before[j - 2] + 1u);
      }
      current[j] = static_cast<std::uint8_t>(std::min<unsigned>(d, cap));
      row_best = std::min<std::size_t>(row_best, current[j]);
    }
    // A row is built from the two before it, so once two rows in a row are
    // past the limit every later one is too.
    if (row_best > reach && previous_best > reach) return too_far;
    previous_best = row_best;
    std::uint8_t* const oldest = before;
    before = previous;
    previous = current;
    current = oldest;
  }
  const std::size_t edits = previous[b.size()];
  return edits > reach ? too_far : edits;
}

std::size_t allowed_edits(std::size_t length) {
  if (length < 5) return 0;
  if (length < 9) return 1;
  return 2;
}

namespace {

// Writes `loose` with its sound spellings made one ("ph" -> "v", "ai" ->
// "a", a final "ie", "ey", "ee" or "i" -> "y") and returns the length, or 0
// when the name is too long or too short to compare.
std::size_t write_sound_key(std::string_view loose, std::array<char, max_edit_length>& out) {
  if (loose.size() < 4 || loose.size() > out.size()) return 0;
  std::size_t used = 0;
  for (std::size_t k = 0; k < loose.size(); ++k) {
    const bool next_is = k + 1 < loose.size();
    if (next_is && loose[k] == 'p' && loose[k + 1] == 'h') {
      out[used++] = 'v';
      ++k;
    } else if (next_is && k > 0 && loose[k] == 'a' && loose[k + 1] == 'i') {
      out[used++] = 'a';
      ++k;
    } else {
      out[used++] = loose[k];
    }
  }
  std::string_view key{out.data(), used};
  for (const std::string_view ending : {"ie", "ey", "ee", "i", "y"}) {
    if (key.size() >= ending.size() + 3 && key.ends_with(ending)) {
      used -= ending.size();
      out[used++] = 'y';
      break;
    }
  }
  return used;
}

}  // namespace

bool same_name_sound(std::string_view a, std::string_view b) {
  if (a == b || a.empty() || b.empty() || a[0] != b[0]) return false;
  std::array<char, max_edit_length> key_a{};
  std::array<char, max_edit_length> key_b{};
  const std::size_t length_a = write_sound_key(a, key_a);
  const std::size_t length_b = write_sound_key(b, key_b);
  return length_a != 0 && length_a == length_b &&
         std::string_view{key_a.data(), length_a} == std::string_view{key_b.data(), length_b};
}

std::string_view word_stem(std::string_view loose) {
  // Longest suffix first; the stem keeps at least three letters.
  constexpr std::string_view suffixes[] = {"resses", "ress", "ists", "ers", "ies", "ing",
                                           "ist",    "es",   "er",   "s",   "e",   "y"};
  for (const auto suffix : suffixes) {
    if (loose.size() < suffix.size() + 3 || !loose.ends_with(suffix)) continue;
    std::string_view stem = loose.substr(0, loose.size() - suffix.size());
    // "class", "dress": a final double "s" is not a plural.
    if (suffix == "s" && stem.back() == 's') continue;
    if ((suffix == "ing" || suffix == "er" || suffix == "ers") && doubled_before_suffix(stem)) {
      stem.remove_suffix(1);
    }
    return stem;
  }
  return loose;
}

}  // namespace ai_shift_parser::rules
