#include "name_index.hpp"

#include <array>
#include <cstring>
#include <span>

#include "../utf8.hpp"
#include "context_reader.hpp"
#include "name_matching.hpp"
#include "tokenizer.hpp"
#include "word_hash.hpp"

namespace ai_shift_parser::rules {

namespace {

// Key words of one name at a time, reusing their buffers between names.
struct key_words {
  std::vector<token> tokens;
  std::array<std::string_view, max_name_words> words{};
  std::array<std::uint64_t, max_name_words> hashes{};
  std::size_t count = 0;  // more than max_name_words: too long to match
};

// Names of ASCII letters and spaces only ("Jane Smith", "Downtown") are the
// usual case. For them the tokenizer's words are just the lower-cased runs of
// letters, so they are split, folded and hashed here in one pass without its
// per-character classification. False for any other name, which `out` and
// `storage` may then hold part of (the caller reads it again in full).
bool read_plain_key_words(std::string_view name, text_arena& storage, key_words& out) {
  // Folded copies of all the words fit in the name's own length.
  char* const folded = storage.reserve(name.size()).data();
  std::size_t used = 0;
  out.count = 0;
  std::size_t i = 0;
  while (i < name.size()) {
    if (name[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t begin = used;
    std::uint64_t hash = word_hash({});
    for (; i < name.size() && name[i] != ' '; ++i) {
      const char c = name[i];
      char lower;
      if (c >= 'a' && c <= 'z') {
        lower = c;
      } else if (c >= 'A' && c <= 'Z') {
        lower = static_cast<char>(c + ('a' - 'A'));
      } else {
        return false;
      }
      folded[used++] = lower;
      hash = extend_word_hash(hash, lower);
    }
    if (out.count < max_name_words) {
      out.words[out.count] = std::string_view{folded + begin, used - begin};
      out.hashes[out.count] = hash;
    }
    ++out.count;
  }
  storage.keep(used);
  return true;
}

// The loose form of each space-separated part of a name that is not plain.
void add_loose_parts(std::string_view name, text_arena& storage,
                     std::vector<std::string_view>& parts) {
  std::size_t i = 0;
  while (i < name.size()) {
    if (name[i] == ' ' || name[i] == '\t') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < name.size() && name[end] != ' ' && name[end] != '\t') ++end;
    std::string_view written = name.substr(i, end - i);
    i = end;
    // "St. Mary's" as the request's words read it: the possessive apart.
    for (const std::string_view possessive : {std::string_view{"'s"}, std::string_view{"\u2019s"}}) {
      if (written.size() > possessive.size() && written.ends_with(possessive)) {
        written.remove_suffix(possessive.size());
        break;
      }
    }
    // Folding keeps the length and the loose form is never longer.
    char* const room = storage.reserve(written.size() * 2).data();
    fold_case_into(written, room);
    const std::size_t used = write_loose({room, written.size()}, room + written.size());
    if (used == 0) continue;
    std::memmove(room, room + written.size(), used);
    parts.push_back(storage.keep(used));
  }
}

// Reads the key words of a name; true when it is plain (its key words are
// then its loose parts too).
bool read_key_words(std::string_view name, text_arena& storage, key_words& out) {
  if (read_plain_key_words(name, storage, out)) return true;
  tokenize_into(name, max_name_words * 4, storage, out.tokens, word_facts::skipped);
  out.count = 0;
  for (const auto& t : out.tokens) {
    if (t.kind == token_kind::punct) continue;
    if (out.count < max_name_words) {
      out.words[out.count] = t.text;
      out.hashes[out.count] = t.hash;
    }
    ++out.count;
  }
  return false;
}

int& key_value(word_sequence_map& keys, name_table table, std::span<const std::string_view> words,
               std::uint64_t hash, int initial) {
  return keys.find_or_insert(static_cast<std::uint16_t>(table), words, hash, initial);
}

void note_part(word_sequence_map& keys, name_table table, std::string_view word,
               std::uint64_t hash, int entry) {
  const std::span<const std::string_view> key{&word, 1};
  int& value = key_value(keys, table, key, extend_sequence_hash(empty_sequence_hash, hash), entry);
  if (value != entry) value = ambiguous_entry;
}

void index_list(name_list& list, std::vector<std::string_view> names, bool with_parts,
                name_index& index, key_words& scratch) {
  word_sequence_map& keys = index.keys;
  text_arena& storage = index.storage;
  list.names = std::move(names);
  list.part_start.reserve(list.names.size() + 1);
  for (std::size_t n = 0; n < list.names.size(); ++n) {
    const int entry = static_cast<int>(n);
    list.part_start.push_back(static_cast<std::uint32_t>(index.loose_parts.size()));
    const bool plain = read_key_words(list.names[n], storage, scratch);
    const std::size_t count = scratch.count;
    if (count == 0 || count > max_name_words) continue;
    const std::uint64_t opening_bit = scratch.hashes[0] & 255u;
    list.opening_words[opening_bit >> 6] |= std::uint64_t{1} << (opening_bit & 63u);
    const std::span<const std::string_view> words{scratch.words.data(), count};
    if (plain) {
      index.loose_parts.insert(index.loose_parts.end(), words.begin(), words.end());
    } else {
      add_loose_parts(list.names[n], storage, index.loose_parts);
    }
    std::uint64_t hash = empty_sequence_hash;
    for (std::size_t k = 1; k < count; ++k) {
      hash = extend_sequence_hash(hash, scratch.hashes[k - 1]);
      key_value(keys, list.keys, words.first(k), hash, leading_words_only);
    }
    hash = extend_sequence_hash(hash, scratch.hashes[count - 1]);
    int& key_entry = key_value(keys, list.keys, words, hash, leading_words_only);
    // A name listed twice is one person for matching: the earlier entry wins.
    if (key_entry != leading_words_only) continue;
    key_entry = entry;
    if (with_parts && count >= 2) {
      note_part(keys, name_table::staff_first_words, words.front(), scratch.hashes[0], entry);
      note_part(keys, name_table::staff_last_words, words.back(), scratch.hashes[count - 1], entry);
    }
  }
  list.part_start.push_back(static_cast<std::uint32_t>(index.loose_parts.size()));
  list.part_initials.reserve(list.names.size());
  for (std::size_t n = 0; n < list.names.size(); ++n) {
    std::uint64_t bits = 0;
    for (const auto part : loose_parts_of(index, list, n)) bits |= initial_bit(part.front());
    list.part_initials.push_back(bits);
  }
  // Counting sort of the entries by each initial bit they hold.
  std::array<std::uint32_t, 64> counts{};
  for (const std::uint64_t bits : list.part_initials) {
    for (unsigned b = 0; b < 64; ++b) counts[b] += static_cast<std::uint32_t>((bits >> b) & 1u);
  }
  for (unsigned b = 0; b < 64; ++b) list.initial_start[b + 1] = list.initial_start[b] + counts[b];
  list.by_initial.resize(list.initial_start[64]);
  std::array<std::uint32_t, 64> filled{};
  for (std::size_t n = 0; n < list.part_initials.size(); ++n) {
    for (unsigned b = 0; b < 64; ++b) {
      if (((list.part_initials[n] >> b) & 1u) == 0) continue;
      list.by_initial[list.initial_start[b] + filled[b]++] = static_cast<std::uint32_t>(n);
    }
  }
}

}  // namespace

name_index build_name_index(std::string_view context_json) {
  name_index index;
  index.storage = text_arena(context_json.size());
  context_names lists;
  if (!read_context_names(context_json, max_names, index.storage, lists)) return name_index{};
  // Room for about two keys per name (most names have one or two words) and
  // a staff member's first and last word, so the table rarely regrows.
  const std::size_t staff = lists.staff.size();
  const std::size_t expected_keys =
      (staff + lists.locations.size() + lists.services.size()) * 2 + staff * 2;
  if (expected_keys != 0) index.keys.reserve(expected_keys);
  index.loose_parts.reserve(expected_keys);
  key_words scratch;
  scratch.tokens.reserve(max_name_words * 4);
  index_list(index.staff, std::move(lists.staff), true, index, scratch);
  index_list(index.locations, std::move(lists.locations), false, index, scratch);
  index_list(index.services, std::move(lists.services), false, index, scratch);
  index.loose_masks.reserve(index.loose_parts.size());
  index.loose_stems.reserve(index.loose_parts.size());
  for (const auto part : index.loose_parts) {
    index.loose_masks.push_back(byte_mask(part));
    index.loose_stems.push_back(word_stem(part));
  }
  return index;
}

}  // namespace ai_shift_parser::rules
