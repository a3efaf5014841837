/*
 * Turns a UTF-8 request into a list of word, number and punctuation tokens in one left-to-right
 * pass. At each position `tokenize_into` classifies the code point and tries the readings in a
 * fixed order: skip spaces, a dotted "a.m."/"p.m.", a digit-led word the vocabulary knows, a
 * number with optional minutes or ordinal, a word, and otherwise a single punctuation mark. Words
 * are folded through `folded_word`, which writes into the arena only when the text is not already
 * lowercase ASCII. They then get their vocabulary facts, and an alias is replaced by its meaning,
 * unless `word_facts::skipped` is asked for.
 */
#include "tokenizer.hpp"

#include <algorithm>
#include <span>

#include "../utf8.hpp"
#include "word_hash.hpp"

namespace ai_shift_parser::rules {

namespace {

enum class char_class { space, letter, digit, apostrophe, dash, quote, other };

// One decoded code point: its class and how many bytes it takes, so the caller can step over it.
struct classified {
  char_class kind;
  std::size_t length;
};

// Classifies the code point at text[i] (valid UTF-8).
classified classify(std::string_view text, std::size_t i) {
  // Only lead bytes reach here because the text is valid UTF-8 and callers step by whole code
  // points.
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    if (b0 == ' ' || b0 == '\t' || b0 == '\n' || b0 == '\r' || b0 == '\f' || b0 == '\v') {
      return {char_class::space, 1};
    }
    if ((b0 >= 'a' && b0 <= 'z') || (b0 >= 'A' && b0 <= 'Z')) return {char_class::letter, 1};
    if (b0 >= '0' && b0 <= '9') return {char_class::digit, 1};
    if (b0 == '\'') return {char_class::apostrophe, 1};
    if (b0 == '"') return {char_class::quote, 1};
    return {char_class::other, 1};
  }
  // The lead byte gives the sequence length. The mask keeps its payload bits: for a three-byte
  // lead the mask is 0x3F >> 2 = 0x0F, leaving four bits, and each following byte adds six more.
  const std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
  char32_t cp = b0 & (0x3F >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  switch (cp) {
    case 0x00A0: case 0x2009: case 0x202F: case 0x2002: case 0x2003: case 0x3000:
      return {char_class::space, length};
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212:
      return {char_class::dash, length};
    case 0x2019: case 0x2018: return {char_class::apostrophe, length};
    case 0x201C: case 0x201D: return {char_class::quote, length};
    case 0x2026: case 0x00B7: case 0x2022: return {char_class::other, length};
    // Any non-ASCII code point not listed above is treated as part of a word.
    default: return {char_class::letter, length};
  }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "a.m." / "p.m." written with dots, case-insensitive, not followed by a letter.
std::size_t dotted_meridiem_length(std::string_view text, std::size_t i) {
  // Needs at least three bytes from i; i is always below size here, so the subtraction cannot
  // wrap.
  if (text.size() - i < 3) return 0;
  // OR-ing 0x20 lowercases an ASCII letter, so "A.M." and "a.m." match alike.
  const char a = static_cast<char>(text[i] | 0x20);
  if ((a != 'a' && a != 'p') || text[i + 1] != '.' || (text[i + 2] | 0x20) != 'm') return 0;
  std::size_t length = 3;
  if (i + 3 < text.size() && text[i + 3] == '.') length = 4;
  // A letter right after the dots means this is not a meridiem, so the text falls through to
  // ordinary word and punctuation handling.
  if (i + length < text.size() && is_ascii_letter(text[i + length])) return 0;
  return length;
}

bool is_ascii_lower_word(std::string_view written) {
  for (const char c : written) {
    if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'A' && c <= 'Z')) return false;
  }
  return true;
}

// The folded text of a written word, possessive "'s" removed, inner curly
// apostrophes straightened. Already-folded ASCII words stay views into the
// request; the rest are written into the arena.
std::string_view folded_word(std::string_view written, bool& possessive, text_arena& arena) {
  std::string_view text = written;
  if (!is_ascii_lower_word(written)) {
    // The folded copy is reserved with the written length, and the folded view uses the whole
    // reservation.
    const std::span<char> room = arena.reserve(written.size());
    fold_case_into(written, room.data());
    std::string_view folded{room.data(), room.size()};
    std::size_t used = folded.size();
    for (const std::string_view suffix : {std::string_view{"'s"}, std::string_view{"\u2019s"}}) {
      // The size test keeps a bare "'s" from being stripped down to an empty word.
      if (folded.size() > suffix.size() && folded.ends_with(suffix)) {
        used -= suffix.size();
        possessive = true;
        break;
      }
    }
    // Inner curly apostrophes compare like straight ones ("O’Brien" = "O'Brien").
    // Most words hold none, so the copy is skipped unless one is present.
    const std::string_view curly = "\u2019";
    const std::string_view kept{room.data(), used};
    std::size_t in = kept.find(curly);
    if (in == std::string_view::npos) return arena.keep(used);
    // The compaction is done in place: each three-byte curly apostrophe becomes one byte, so out
    // never passes in. For example, "o’brien" shrinks from 9 to 7 bytes.
    std::size_t out = in;
    while (in < used) {
      if (kept.substr(in).starts_with(curly)) {
        room[out++] = '\'';
        in += curly.size();
      } else {
        room[out++] = room[in++];
      }
    }
    return arena.keep(out);
  }
  // The already-lowercase ASCII path only needs the straight-apostrophe possessive, because a
  // curly one would have sent the word down the arena path.
  if (text.size() > 2 && text.ends_with("'s")) {
    text.remove_suffix(2);
    possessive = true;
  }
  return text;
}

// Shorthand and misspellings read as the word they stand for; the token's span
// still covers what was written.
void read_as_meaning(token& t) {
  if (t.info.meaning.empty()) return;
  // The meaning is looked up once and not followed further, so an alias resolves one level deep.
  t.text = t.info.meaning;
  t.hash = word_hash(t.text);
  t.info = look_up_word(t.text, t.hash);
}

// Fills `t`, a default token already in its place in the list.
void make_word(token& t, std::string_view text, std::size_t begin, std::size_t end,
               text_arena& arena, word_facts facts) {
  t.kind = token_kind::word;
  t.begin = begin;
  t.end = end;
  const std::string_view written = text.substr(begin, end - begin);
  t.capitalised = starts_upper(written);
  t.text = folded_word(written, t.possessive, arena);
  t.hash = word_hash(t.text);
  // With `word_facts::skipped`, info stays default and aliases are not replaced, so the text is
  // exactly the folded spelling.
  if (facts == word_facts::looked_up) {
    t.info = look_up_word(t.text, t.hash);
    read_as_meaning(t);
  }
}

// A word written with leading digits ("2moro", "2nite") is a word only when
// the vocabulary knows it; its length in bytes, or 0.
std::size_t digit_word_length(std::string_view text, std::size_t i, text_arena& arena,
                              std::string_view& folded) {
  std::size_t end = i;
  while (end < text.size() && is_digit(text[end])) ++end;
  // The word must have at least one letter straight after the digits; "24" alone is left for the
  // number reader.
  if (end == text.size() || !is_ascii_letter(text[end])) return 0;
  while (end < text.size() && (is_ascii_letter(text[end]) || is_digit(text[end]))) ++end;
  // A non-ASCII byte would continue the word as a letter, so the digit-word reading is refused
  // rather than split mid-word.
  if (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) return 0;
  const std::size_t length = end - i;
  const std::span<char> room = arena.reserve(length);
  for (std::size_t k = 0; k < length; ++k) {
    const char c = text[i + k];
    room[k] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  const std::string_view candidate{room.data(), length};
  // Only a vocabulary entry with a meaning (an alias) makes this a word. Otherwise 0 is returned
  // and the text is read as a number followed by a word.
  if (look_up_word(candidate).meaning.empty()) return 0;
  folded = arena.keep(length);
  return length;
}

bool ordinal_suffix(char a, char b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const char x = lower(a);
  const char y = lower(b);
  // Only the suffix letters are checked, case-insensitively; the digit before them is not compared
  // against the suffix.
  return (x == 's' && y == 't') || (x == 'n' && y == 'd') || (x == 'r' && y == 'd') ||
         (x == 't' && y == 'h');
}

}  // namespace

std::vector<token> tokenize(std::string_view text, std::size_t max_tokens, text_arena& arena) {
  std::vector<token> tokens;
  // About one token per five bytes of text; a rough guess saves regrowing.
  tokens.reserve(std::min(max_tokens, text.size() / 5 + 4));
  tokenize_into(text, max_tokens, arena, tokens);
  return tokens;
}

void tokenize_into(std::string_view text, std::size_t max_tokens, text_arena& arena,
                   std::vector<token>& tokens, word_facts facts) {
  tokens.clear();
  std::size_t i = 0;
  // Reading stops once max_tokens tokens exist, even mid-text.
  while (i < text.size() && tokens.size() < max_tokens) {
    if (text[i] == ' ') {  // most gaps: one plain space
      ++i;
      continue;
    }
    const classified c = classify(text, i);
    if (c.kind == char_class::space) {
      i += c.length;
      continue;
    }
    // This is tried before the word reader so "a.m." becomes one "am" token instead of "a", ".",
    // "m", ".".
    if (const std::size_t m = dotted_meridiem_length(text, i); m != 0) {
      token t;
      t.kind = token_kind::word;
      t.begin = i;
      t.end = i + m;
      t.text = (text[i] | 0x20) == 'a' ? "am" : "pm";
      t.hash = word_hash(t.text);
      if (facts == word_facts::looked_up) t.info = look_up_word(t.text, t.hash);
      tokens.push_back(t);
      i += m;
      continue;
    }
    // Digit-led words are tried before numbers so "2nite" is not split into the number 2 and
    // "nite"; name indexing skips this and keeps the split.
    if (c.kind == char_class::digit && facts == word_facts::looked_up) {
      std::string_view folded;
      if (const std::size_t length = digit_word_length(text, i, arena, folded); length != 0) {
        token t;
        t.kind = token_kind::word;
        t.begin = i;
        t.end = i + length;
        t.text = folded;
        t.hash = word_hash(t.text);
        t.info = look_up_word(t.text, t.hash);
        read_as_meaning(t);
        tokens.push_back(t);
        i += length;
        continue;
      }
    }
    if (c.kind == char_class::digit) {
      token t;
      t.kind = token_kind::number;
      t.begin = i;
      while (i < text.size() && is_digit(text[i])) {
        // Only the first nine digits are accumulated, which keeps value inside int. digits still
        // counts every digit written.
        if (t.digits < 9) t.value = t.value * 10 + (text[i] - '0');
        ++t.digits;
        ++i;
      }
      // "9:30" or "9.30": exactly two digits after the mark.
      if (i + 2 < text.size() && (text[i] == ':' || text[i] == '.') && is_digit(text[i + 1]) &&
          is_digit(text[i + 2]) && (i + 3 >= text.size() || !is_digit(text[i + 3]))) {
        t.minutes = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
        i += 3;
      }
      // Ordinal suffix: 1st, 2nd, 3rd, 4th, not followed by another letter.
      if (t.minutes < 0 && i + 1 < text.size()) {
        if (ordinal_suffix(text[i], text[i + 1]) &&
            (i + 2 >= text.size() || !is_ascii_letter(text[i + 2]))) {
          t.ordinal = true;
          i += 2;
        }
      }
      t.end = i;
      t.text = text.substr(t.begin, t.end - t.begin);
      t.hash = word_hash(t.text);
      tokens.push_back(t);
      continue;
    }
    if (c.kind == char_class::letter) {
      const std::size_t begin = i;
      i += c.length;
      while (i < text.size()) {
        // ASCII letters take the fast path without decoding.
        if (is_ascii_letter(text[i])) {
          ++i;
          continue;
        }
        const classified next = classify(text, i);
        if (next.kind == char_class::letter) {
          i += next.length;
        } else if (next.kind == char_class::apostrophe && i + next.length < text.size() &&
                   classify(text, i + next.length).kind == char_class::letter) {
          i += next.length;
        } else {
          break;
        }
      }
      make_word(tokens.emplace_back(), text, begin, i, arena, facts);
      continue;
    }
    token t;
    t.kind = token_kind::punct;
    t.begin = i;
    t.end = i + c.length;
    switch (c.kind) {
      // Dashes, apostrophes and quotes get fixed spellings so recognisers compare one form; any
      // other mark keeps its own bytes from the request.
      case char_class::dash: t.text = "-"; break;
      case char_class::apostrophe: t.text = "'"; break;
      case char_class::quote: t.text = "\""; break;
      default: t.text = text.substr(i, c.length);
    }
    t.hash = word_hash(t.text);
    if (facts == word_facts::looked_up) t.info = look_up_word(t.text, t.hash);
    tokens.push_back(t);
    i += c.length;
  }
}

}  // namespace ai_shift_parser::rules
