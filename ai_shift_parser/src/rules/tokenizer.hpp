// Splits a request (or a context name) into word, number and punctuation
// tokens, keeping each token's byte span in the original text so that notes
// and names can be copied back exactly as written.
//
// Words run over letters (any non-ASCII code point counts as a letter except
// the dashes, quotes and spaces listed in tokenizer.cpp) and inner apostrophes;
// a trailing "'s" is split off as the possessive flag. Numbers take an inner
// ":mm" or ".mm" as minutes and an ordinal suffix ("5th"). En and em dashes
// read as "-", curly apostrophes as "'".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vocabulary.hpp"

namespace ai_shift_parser::rules {

enum class token_kind { word, number, punct };

struct token {
  token_kind kind = token_kind::punct;
  std::size_t begin = 0;  // byte offsets into the tokenized text
  std::size_t end = 0;
  std::string text;       // words: case-folded, without a possessive "'s"; punct: normalised
  bool possessive = false;
  bool capitalised = false;
  // numbers
  int value = 0;      // the digits before any ':' or '.'
  int digits = 0;     // how many digits `value` was written with
  int minutes = -1;   // the two digits after ':' or '.', when present
  bool ordinal = false;
  word_info info;     // vocabulary facts about a word

  bool is_word(std::string_view w) const { return kind == token_kind::word && text == w; }
  bool is_punct(std::string_view p) const { return kind == token_kind::punct && text == p; }
};

// At most max_tokens tokens are produced; the rest of the text is ignored.
std::vector<token> tokenize(std::string_view text, std::size_t max_tokens);

}  // namespace ai_shift_parser::rules
