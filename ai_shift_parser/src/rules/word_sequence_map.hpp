// A hash map from short sequences of folded words (a name's key words, or one
// word) to an int. Each key also names a small group number, so that several
// logical tables (one per name list and word role) share one map and one pair
// of allocations; equal words in different groups are different keys. Keys are
// looked up by their extend_sequence_hash, which callers build word by word as
// they walk the request, and confirmed by comparing the group and the words,
// so a hash collision never gives a false match.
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

  // The value of `words` in `group` (the words' hash is given), inserting
  // `initial` when absent.
  int& find_or_insert(std::uint16_t group, std::span<const std::string_view> words,
                      std::uint64_t hash, int initial);

  // The value of `words` in `group`, or null when the map does not hold them.
  const int* find(std::uint16_t group, std::span<const std::string_view> words,
                  std::uint64_t hash) const;

  bool empty() const { return size_ == 0; }

 private:
  struct slot {
    std::uint64_t hash = 0;        // the words' hash mixed with the group
    std::uint32_t first_word = 0;  // into words_
    std::uint16_t word_count = 0;  // 0: free
    std::uint16_t group = 0;
    int value = 0;
  };

  bool holds(const slot& s, std::uint16_t group, std::span<const std::string_view> words,
             std::uint64_t hash) const;
  void grow();

  std::vector<slot> slots_;  // power-of-two size, at most half full
  std::vector<std::string_view> words_;
  std::size_t size_ = 0;
};

// The hash find() and find_or_insert() expect for a sequence of words.
std::uint64_t sequence_hash(std::span<const std::string_view> words);

}  // namespace ai_shift_parser::rules
