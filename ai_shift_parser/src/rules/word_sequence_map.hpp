// A hash map from short sequences of folded words (a name's key words, or one
// word) to an int. Keys are looked up by their extend_sequence_hash, which
// callers build word by word as they walk the request, and confirmed by
// comparing the words, so a hash collision never gives a false match.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ai_shift_parser::rules {

class word_sequence_map {
 public:
  // Makes room for about `sequences` keys without growing.
  void reserve(std::size_t sequences);

  // The value of `words` (whose hash is given), inserting `initial` when absent.
  int& find_or_insert(std::span<const std::string_view> words, std::uint64_t hash, int initial);

  // The value of `words`, or null when the map does not hold them.
  const int* find(std::span<const std::string_view> words, std::uint64_t hash) const;

  bool empty() const { return size_ == 0; }

 private:
  struct slot {
    std::uint64_t hash = 0;
    std::uint32_t first_word = 0;  // into words_
    std::uint32_t word_count = 0;  // 0: free
    int value = 0;
  };

  bool holds(const slot& s, std::span<const std::string_view> words, std::uint64_t hash) const;
  void grow();

  std::vector<slot> slots_;  // power-of-two size, at most half full
  std::vector<std::string_view> words_;
  std::size_t size_ = 0;
};

// The hash find() and find_or_insert() expect for a sequence of words.
std::uint64_t sequence_hash(std::span<const std::string_view> words);

}  // namespace ai_shift_parser::rules
