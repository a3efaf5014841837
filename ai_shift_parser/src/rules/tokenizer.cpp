#include "tokenizer.hpp"

#include "../utf8.hpp"

namespace ai_shift_parser::rules {

namespace {

enum class char_class { space, letter, digit, apostrophe, dash, quote, other };

struct classified {
  char_class kind;
  std::size_t length;
};

// Classifies the code point at text[i] (valid UTF-8).
classified classify(std::string_view text, std::size_t i) {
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
  const std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
  const std::string_view bytes = text.substr(i, length);
  if (bytes == "\u00A0" || bytes == "\u2009" || bytes == "\u202F" || bytes == "\u2002" ||
      bytes == "\u2003" || bytes == "\u3000") {
    return {char_class::space, length};
  }
  if (bytes == "\u2010" || bytes == "\u2011" || bytes == "\u2012" || bytes == "\u2013" ||
      bytes == "\u2014" || bytes == "\u2212") {
    return {char_class::dash, length};
  }
  if (bytes == "\u2019" || bytes == "\u2018") return {char_class::apostrophe, length};
  if (bytes == "\u201C" || bytes == "\u201D") return {char_class::quote, length};
  if (bytes == "\u2026" || bytes == "\u00B7" || bytes == "\u2022") return {char_class::other, length};
  return {char_class::letter, length};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "a.m." / "p.m." written with dots, case-insensitive, not followed by a letter.
std::size_t dotted_meridiem_length(std::string_view text, std::size_t i) {
  if (text.size() - i < 3) return 0;
  const char a = static_cast<char>(text[i] | 0x20);
  if ((a != 'a' && a != 'p') || text[i + 1] != '.' || (text[i + 2] | 0x20) != 'm') return 0;
  std::size_t length = 3;
  if (i + 3 < text.size() && text[i + 3] == '.') length = 4;
  if (i + length < text.size() && is_ascii_letter(text[i + length])) return 0;
  return length;
}

token make_word(std::string_view text, std::size_t begin, std::size_t end) {
  token t;
  t.kind = token_kind::word;
  t.begin = begin;
  t.end = end;
  std::string_view written = text.substr(begin, end - begin);
  t.capitalised = starts_upper(written);
  t.text = fold_case(written);
  for (const std::string_view suffix : {std::string_view{"'s"}, std::string_view{"\u2019s"}}) {
    if (t.text.size() > suffix.size() && t.text.ends_with(suffix)) {
      t.text.resize(t.text.size() - suffix.size());
      t.possessive = true;
      break;
    }
  }
  // Inner curly apostrophes compare like straight ones ("O’Brien" = "O'Brien").
  for (std::size_t p = t.text.find("\u2019"); p != std::string::npos; p = t.text.find("\u2019", p)) {
    t.text.replace(p, 3, "'");
  }
  t.info = look_up_word(t.text);
  return t;
}

}  // namespace

std::vector<token> tokenize(std::string_view text, std::size_t max_tokens) {
  std::vector<token> tokens;
  std::size_t i = 0;
  while (i < text.size() && tokens.size() < max_tokens) {
    const classified c = classify(text, i);
    if (c.kind == char_class::space) {
      i += c.length;
      continue;
    }
    if (const std::size_t m = dotted_meridiem_length(text, i); m != 0) {
      token t;
      t.kind = token_kind::word;
      t.begin = i;
      t.end = i + m;
      t.text = (text[i] | 0x20) == 'a' ? "am" : "pm";
      t.info = look_up_word(t.text);
      tokens.push_back(std::move(t));
      i += m;
      continue;
    }
    if (c.kind == char_class::digit) {
      token t;
      t.kind = token_kind::number;
      t.begin = i;
      while (i < text.size() && is_digit(text[i])) {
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
        const std::string suffix = fold_case(text.substr(i, 2));
        if ((suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th") &&
            (i + 2 >= text.size() || !is_ascii_letter(text[i + 2]))) {
          t.ordinal = true;
          i += 2;
        }
      }
      t.end = i;
      t.text = std::string{text.substr(t.begin, t.end - t.begin)};
      tokens.push_back(std::move(t));
      continue;
    }
    if (c.kind == char_class::letter) {
      const std::size_t begin = i;
      i += c.length;
      while (i < text.size()) {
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
      tokens.push_back(make_word(text, begin, i));
      continue;
    }
    token t;
    t.kind = token_kind::punct;
    t.begin = i;
    t.end = i + c.length;
    switch (c.kind) {
      case char_class::dash: t.text = "-"; break;
      case char_class::apostrophe: t.text = "'"; break;
      case char_class::quote: t.text = "\""; break;
      default: t.text = std::string{text.substr(i, c.length)};
    }
    t.info = look_up_word(t.text);
    tokens.push_back(std::move(t));
    i += c.length;
  }
  return tokens;
}

}  // namespace ai_shift_parser::rules
