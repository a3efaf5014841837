// Splits a request (or a context name) into word, number and punctuation
// tokens, keeping each token's byte span in the original text so that notes
// and names can be copied back exactly as written.
//
// Words run over letters (any non-ASCII code point counts as a letter except
// the dashes, quotes and spaces listed in tokenizer.cpp) and inner apostrophes;
// a trailing "'s" is split off as the possessive flag. Numbers take an inner
// ":mm" or ".mm" as minutes and an ordinal suffix ("5th"). En and em dashes
// read as "-", curly apostrophes as "'".
//
// A token's text is a view: into the tokenized text when it is already in
// folded form (most words), into a fixed spelling for normalised punctuation,
// or into the arena passed to tokenize() for words that had to be folded. The
// tokens are valid while the text and that arena are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text_arena.hpp"
#include "vocabulary.hpp"

namespace ai_shift_parser::rules {

enum class token_kind { word, number, punct };

struct token {
  token_kind kind = token_kind::punct;
  std::size_t begin = 0;  // byte offsets into the tokenized text
  std::size_t end = 0;
  std::string_view text;  // words: case-folded, without a possessive "'s"; punct: normalised
  std::uint64_t hash = 0;  // word_hash(text)
  bool possessive = false;
  bool capitalised = false;
  // numbers
  int value = 0;      // the digits before any ':' or '.'
  int digits = 0;     // how many digits `value` was written with
  int minutes = -1;   // the two digits after ':' or '.', when present
  bool ordinal = false;
  word_info info;     // vocabulary facts about a word

  bool is_word(std::string_view w) const { return kind == token_kind::word && same_text(w); }
  bool is_punct(std::string_view p) const { return kind == token_kind::punct && same_text(p); }

  // Byte by byte: called with short literals, so the compiler unrolls it
  // instead of calling memcmp for every token a recogniser looks at.
  bool same_text(std::string_view other) const {
    if (text.size() != other.size()) return false;
    for (std::size_t k = 0; k < other.size(); ++k) {
      if (text[k] != other[k]) return false;
    }
    return true;
  }
};

// At most max_tokens tokens are produced; the rest of the text is ignored.
// Words that need folding are written into `folded_words`.
std::vector<token> tokenize(std::string_view text, std::size_t max_tokens, text_arena& folded_words);
// Whether tokens get their vocabulary facts (token::info). Name indexing only
// needs the words, so it skips the lookups; its tokens keep an empty info.
enum class word_facts { looked_up, skipped };

// The same into `tokens` (cleared first), reusing its buffer.
void tokenize_into(std::string_view text, std::size_t max_tokens, text_arena& folded_words,
                   std::vector<token>& tokens, word_facts facts = word_facts::looked_up);

}  // namespace ai_shift_parser::rules
