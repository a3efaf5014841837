/*
 * Implements the map with open addressing: slots live in a power-of-two vector and are probed
 * linearly from the key's grouped hash, and each used slot points at its key's words, which are
 * appended as string_views to the shared words_ vector. find_or_insert grows the table before it
 * could pass half full, so every probe meets a free slot and stops. reserve rehashes slots by
 * their stored hash and never touches words_, so first_word stays valid. Only views are kept, so
 * the text of every inserted word must outlive the map.
 */
#include "word_sequence_map.hpp"

#include <bit>

#include "word_hash.hpp"

namespace ai_shift_parser::rules {

// Starts at empty_sequence_hash and extends word by word, so it equals the hash a caller builds
// while walking tokens; an empty span gives empty_sequence_hash itself.
std::uint64_t sequence_hash(std::span<const std::string_view> words) {
  std::uint64_t hash = empty_sequence_hash;
  for (const auto word : words) hash = extend_sequence_hash(hash, word_hash(word));
  return hash;
}

namespace {

// Spreads equal words of different groups over different slots.
std::uint64_t grouped_hash(std::uint16_t group, std::uint64_t hash) {
  // The group is mixed in as though it were one more word, so "x" in group 1 and "x" in group 2
  // usually start their probes in different slots; holds still compares the group.
  return extend_sequence_hash(hash, group);
}

}  // namespace

void word_sequence_map::reserve(std::size_t sequences) {
  // Example: 3 sequences give 3*2+2 = 8 slots, so those keys fill at most half the table.
  const std::size_t wanted = std::bit_ceil(sequences * 2 + 2);
  // The table never shrinks; a table that is already big enough is left as it is.
  if (wanted <= slots_.size()) return;
  // Most keys are one or two words long.
  words_.reserve(sequences * 2);
  std::vector<slot> old = std::move(slots_);
  slots_.assign(wanted, slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const slot& s : old) {
    // A word_count of 0 marks a free slot.
    if (s.word_count == 0) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].word_count != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

// An empty map starts at reserve(8), which gives 32 slots; after that each growth quadruples the
// table, since 32 slots give bit_ceil(66) = 128.
void word_sequence_map::grow() { reserve(slots_.empty() ? 8 : slots_.size()); }

bool word_sequence_map::holds(const slot& s, std::uint16_t group,
                              std::span<const std::string_view> words, std::uint64_t hash) const {
  // The hash, the group and the word count are checked before any word text is compared.
  if (s.hash != hash || s.group != group || s.word_count != words.size()) return false;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (words_[s.first_word + k] != words[k]) return false;
  }
  return true;
}

int& word_sequence_map::find_or_insert(std::uint16_t group, std::span<const std::string_view> words,
                                       std::uint64_t words_hash, int initial) {
  // The table grows before the probe, even when the key turns out to be present already. The
  // returned reference points into slots_, so a later insert that grows the table invalidates it.
  if ((size_ + 1) * 2 > slots_.size()) grow();
  const std::uint64_t hash = grouped_hash(group, words_hash);
  const std::size_t mask = slots_.size() - 1;
  // The loop always ends, because the table is at most half full and so holds a free slot.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    slot& s = slots_[i];
    if (s.word_count == 0) {
      s.hash = hash;
      s.first_word = static_cast<std::uint32_t>(words_.size());
      s.word_count = static_cast<std::uint16_t>(words.size());
      s.group = group;
      s.value = initial;
      words_.insert(words_.end(), words.begin(), words.end());
      ++size_;
      return s.value;
    }
    // For a key that is already present, the stored value is returned and `initial` is ignored.
    if (holds(s, group, words, hash)) return s.value;
  }
}

const int* word_sequence_map::find(std::uint16_t group, std::span<const std::string_view> words,
                                   std::uint64_t words_hash) const {
  // The size check also keeps an empty slots_ from being masked with size() - 1; an empty word
  // sequence gives null.
  if (size_ == 0 || words.empty()) return nullptr;
  const std::uint64_t hash = grouped_hash(group, words_hash);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const slot& s = slots_[i];
    // Keys are never removed, so a free slot ends the probe run and means the key is absent.
    if (s.word_count == 0) return nullptr;
    if (holds(s, group, words, hash)) return &s.value;
  }
}

}  // namespace ai_shift_parser::rules
