// Hashes of folded words and of word sequences, computed once per token or
// name word so that lookups never build or rehash key strings. Equal texts
// give equal hashes; tables still compare the words on a hit.
#pragma once

#include <cstdint>
#include <string_view>

namespace ai_shift_parser::rules {

// The hash of a word extended by one more byte, for callers that build a word
// byte by byte: word_hash(w + c) == extend_word_hash(word_hash(w), c).
constexpr std::uint64_t extend_word_hash(std::uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
}

// FNV-1a, 64 bits.
constexpr std::uint64_t word_hash(std::string_view word) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : word) h = extend_word_hash(h, c);
  return h;
}

inline constexpr std::uint64_t empty_sequence_hash = 0x9e3779b97f4a7c15ull;

// The hash of a word sequence extended by one word (order matters).
constexpr std::uint64_t extend_sequence_hash(std::uint64_t sequence, std::uint64_t word) {
  std::uint64_t h = (sequence ^ word) * 0xff51afd7ed558ccdull;
  return h ^ (h >> 32);
}

}  // namespace ai_shift_parser::rules
