#include "name_index.hpp"

#include <nlohmann/json.hpp>

#include "tokenizer.hpp"

namespace ai_shift_parser::rules {

namespace {

std::vector<std::string> key_words(std::string_view text) {
  std::vector<std::string> words;
  for (auto& t : tokenize(text, max_name_words * 4)) {
    if (t.kind != token_kind::punct) words.push_back(std::move(t.text));
  }
  return words;
}

std::string join(const std::vector<std::string>& words) {
  std::string key;
  for (const auto& w : words) {
    if (!key.empty()) key += ' ';
    key += w;
  }
  return key;
}

void note_part(std::unordered_map<std::string, int>& parts, const std::string& word, int entry) {
  const auto [it, inserted] = parts.emplace(word, entry);
  if (!inserted && it->second != entry) it->second = ambiguous_entry;
}

void add_name(name_list& list, std::string name, bool with_parts) {
  if (list.names.size() >= max_names) return;
  const int entry = static_cast<int>(list.names.size());
  const auto words = key_words(name);
  list.names.push_back(std::move(name));
  if (words.empty() || words.size() > max_name_words) return;
  // A name listed twice is one person for matching: the earlier entry wins.
  if (!list.by_key.emplace(join(words), entry).second) return;
  if (with_parts && words.size() >= 2) {
    note_part(list.by_first, words.front(), entry);
    note_part(list.by_last, words.back(), entry);
  }
}

// Streams the context without building a document: strings directly inside
// the top-level arrays "locations", "serviceTypes" and "staff" are names.
class context_reader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit context_reader(name_index& index) : index_(index) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool string(string_t& value) override {
    if (depth_ == 2 && in_array_ && list_ != nullptr) add_name(*list_, std::move(value), list_ == &index_.staff);
    return true;
  }
  bool start_object(std::size_t) override {
    ++depth_;
    if (depth_ == 1) top_is_object_ = true;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    in_array_ = depth_ == 2;
    return true;
  }
  bool end_array() override {
    if (depth_ == 2) in_array_ = false;
    --depth_;
    return true;
  }
  bool key(string_t& name) override {
    if (depth_ == 1) {
      list_ = name == "staff"          ? &index_.staff
              : name == "locations"    ? &index_.locations
              : name == "serviceTypes" ? &index_.services
                                       : nullptr;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
  bool top_is_object() const { return top_is_object_; }

 private:
  name_index& index_;
  name_list* list_ = nullptr;
  int depth_ = 0;
  bool in_array_ = false;
  bool top_is_object_ = false;
};

}  // namespace

std::string name_key(std::string_view text) { return join(key_words(text)); }

name_index build_name_index(std::string_view context_json) {
  name_index index;
  context_reader reader(index);
  const bool read = nlohmann::json::sax_parse(context_json, &reader);
  if (!read || !reader.top_is_object()) return name_index{};
  return index;
}

}  // namespace ai_shift_parser::rules
