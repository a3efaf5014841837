#include "name_index.hpp"

#include <array>

#include "context_reader.hpp"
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

void read_key_words(std::string_view name, text_arena& storage, key_words& out) {
  tokenize_into(name, max_name_words * 4, storage, out.tokens);
  out.count = 0;
  for (const auto& t : out.tokens) {
    if (t.kind == token_kind::punct) continue;
    if (out.count < max_name_words) {
      out.words[out.count] = t.text;
      out.hashes[out.count] = t.hash;
    }
    ++out.count;
  }
}

void note_part(word_sequence_map& parts, std::string_view word, std::uint64_t hash, int entry) {
  const std::span<const std::string_view> key{&word, 1};
  int& value = parts.find_or_insert(key, extend_sequence_hash(empty_sequence_hash, hash), entry);
  if (value != entry) value = ambiguous_entry;
}

void index_list(name_list& list, std::vector<std::string_view> names, bool with_parts,
                text_arena& storage, key_words& scratch) {
  list.names = std::move(names);
  if (list.names.empty()) return;
  list.by_key.reserve(list.names.size() * 2);
  if (with_parts) {
    list.by_first.reserve(list.names.size());
    list.by_last.reserve(list.names.size());
  }
  for (std::size_t n = 0; n < list.names.size(); ++n) {
    const int entry = static_cast<int>(n);
    read_key_words(list.names[n], storage, scratch);
    const std::size_t count = scratch.count;
    if (count == 0 || count > max_name_words) continue;
    const std::span<const std::string_view> words{scratch.words.data(), count};
    std::uint64_t hash = empty_sequence_hash;
    for (std::size_t k = 1; k < count; ++k) {
      hash = extend_sequence_hash(hash, scratch.hashes[k - 1]);
      list.by_key.find_or_insert(words.first(k), hash, leading_words_only);
    }
    hash = extend_sequence_hash(hash, scratch.hashes[count - 1]);
    int& key_entry = list.by_key.find_or_insert(words, hash, leading_words_only);
    // A name listed twice is one person for matching: the earlier entry wins.
    if (key_entry != leading_words_only) continue;
    key_entry = entry;
    if (with_parts && count >= 2) {
      note_part(list.by_first, words.front(), scratch.hashes[0], entry);
      note_part(list.by_last, words.back(), scratch.hashes[count - 1], entry);
    }
  }
}

}  // namespace

name_index build_name_index(std::string_view context_json) {
  name_index index;
  index.storage = text_arena(context_json.size());
  context_names lists;
  if (!read_context_names(context_json, max_names, index.storage, lists)) return name_index{};
  key_words scratch;
  scratch.tokens.reserve(max_name_words * 4);
  index_list(index.staff, std::move(lists.staff), true, index.storage, scratch);
  index_list(index.locations, std::move(lists.locations), false, index.storage, scratch);
  index_list(index.services, std::move(lists.services), false, index.storage, scratch);
  return index;
}

}  // namespace ai_shift_parser::rules
