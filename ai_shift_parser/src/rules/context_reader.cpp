/*
 * Checks that a context text is one JSON object and collects the names in its top-level arrays in
 * a single forward pass. read() loops between wanting a value and wanting what follows one, and
 * keeps open containers on a nesting_stack rather than on the call stack. Parsing raises
 * container, key and string events, and the state they update (list_, depth_, in_array_) alone
 * decides which strings become names. Strings without escapes are kept as views of the input;
 * escaped ones are decoded in scratch_ and copied into the caller's arena.
 */
#include "context_reader.hpp"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "../utf8.hpp"

namespace ai_shift_parser::rules {

namespace {

// Which containers are open, innermost last: one bit per level, the first 64
// levels without allocating.
class nesting_stack {
 public:
  // Levels 0 to 63 are bits of inline_bits_, set for an object and cleared for an array; deeper
  // levels go to deeper_, so the level pushed at depth 64 is deeper_[0].
  void push(bool is_object) {
    if (depth_ < 64) {
      const std::uint64_t bit = std::uint64_t{1} << depth_;
      inline_bits_ = is_object ? (inline_bits_ | bit) : (inline_bits_ & ~bit);
    } else {
      deeper_.push_back(is_object);
    }
    ++depth_;
  }
  // Decrements first so that depth_ indexes the level being removed; only indexes from 64 upward
  // live in deeper_.
  void pop() {
    --depth_;
    if (depth_ >= 64) deeper_.pop_back();
  }
  bool empty() const { return depth_ == 0; }
  bool top_is_object() const {
    const std::size_t top = depth_ - 1;
    return top < 64 ? ((inline_bits_ >> top) & 1) != 0 : deeper_.back();
  }

 private:
  std::uint64_t inline_bits_ = 0;
  std::vector<bool> deeper_;
  std::size_t depth_ = 0;
};

class reader {
 public:
  reader(std::string_view json, std::size_t max_per_list, text_arena& decoded, context_names& names)
      : text_(json), max_per_list_(max_per_list), decoded_(decoded), names_(names) {}

  // Returns true only when the whole text is one JSON object. An empty {} or [] closes at once and
  // counts as a finished value.
  bool read() {
    if (!skip_byte_order_mark()) return false;
    nesting_stack open;
    bool want_value = true;
    for (;;) {
      skip_space();
      if (want_value) {
        if (at_end()) return false;
        const char c = text_[pos_];
        if (c == '{') {
          ++pos_;
          start_container(open, true);
          skip_space();
          if (peek('}')) {
            ++pos_;
            end_container(open);
            want_value = false;
          } else if (!read_key()) {
            return false;
          }
          continue;
        }
        if (c == '[') {
          ++pos_;
          start_container(open, false);
          skip_space();
          if (peek(']')) {
            ++pos_;
            end_container(open);
            want_value = false;
          }
          continue;
        }
        if (!read_scalar()) return false;
        want_value = false;
        continue;
      }
      // After a value: the end of the document, or what its container expects next.
      if (open.empty()) return (at_end() || text_[pos_] == '\0') && top_is_object_;
      if (at_end()) return false;
      const char c = text_[pos_++];
      // In an object a comma needs the next key at once; in an array it asks for a value, so a
      // trailing comma fails when the closer is read as a value.
      if (c == ',') {
        if (open.top_is_object()) {
          skip_space();
          if (!read_key()) return false;
        }
        want_value = true;
      } else if (c == (open.top_is_object() ? '}' : ']')) {
        end_container(open);
      } else {
        return false;
      }
    }
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

  void skip_space() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++pos_;
    }
  }

  // A UTF-8 byte order mark may open the text; a broken one is an error.
  bool skip_byte_order_mark() {
    // Any other text opening with 0xEF cannot be JSON, because its first byte after the mark must
    // be ASCII, so rejecting it loses nothing.
    if (text_.empty() || static_cast<unsigned char>(text_[0]) != 0xEF) return true;
    if (!text_.starts_with("\xEF\xBB\xBF")) return false;
    pos_ = 3;
    return true;
  }

  // The container events and the names they decide, as a streaming reader sees them.
  void start_container(nesting_stack& open, bool is_object) {
    open.push(is_object);
    ++depth_;
    if (is_object) {
      if (depth_ == 1) top_is_object_ = true;
    } else {
      // An array at depth 2 starts collecting. Any deeper array clears in_array_, and nothing sets
      // it again before the outer array closes, so later strings there are not names. Objects
      // leave it alone.
      in_array_ = depth_ == 2;
    }
  }

  void end_container(nesting_stack& open) {
    if (!open.top_is_object() && depth_ == 2) in_array_ = false;
    --depth_;
    open.pop();
  }

  void on_key(std::string_view key) {
    // Keys of nested objects leave list_ as it was. A repeated top-level key selects the same
    // vector again, so its names are appended.
    if (depth_ != 1) return;
    list_ = key == "staff"          ? &names_.staff
            : key == "locations"    ? &names_.locations
            : key == "serviceTypes" ? &names_.services
                                    : nullptr;
  }

  void on_string(std::string_view value, bool escaped) {
    // Names past max_per_list_ are dropped without error, while the rest of the text is still
    // checked.
    if (depth_ != 2 || !in_array_ || list_ == nullptr || list_->size() >= max_per_list_) return;
    // scratch_ is overwritten by the next escaped string, so the escaped bytes are copied into the
    // arena and a view of that copy is kept.
    if (escaped) {
      const auto room = decoded_.reserve(value.size());
      value.copy(room.data(), value.size());
      value = decoded_.keep(value.size());
    }
    list_->push_back(value);
  }

  // "key" then ':'; leaves the position at the value.
  bool read_key() {
    std::string_view key;
    bool escaped = false;
    if (!peek('"') || !read_string(key, escaped)) return false;
    on_key(key);
    skip_space();
    if (!peek(':')) return false;
    ++pos_;
    return true;
  }

  bool read_scalar() {
    const char c = text_[pos_];
    if (c == '"') {
      std::string_view value;
      bool escaped = false;
      if (!read_string(value, escaped)) return false;
      on_string(value, escaped);
      return true;
    }
    if (c == 't') return read_literal("true");
    if (c == 'f') return read_literal("false");
    if (c == 'n') return read_literal("null");
    if (c == '-' || (c >= '0' && c <= '9')) return read_number();
    return false;
  }

  bool read_literal(std::string_view literal) {
    if (!text_.substr(pos_).starts_with(literal)) return false;
    pos_ += literal.size();
    return true;
  }

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  std::size_t skip_digits() {
    const std::size_t from = pos_;
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    return pos_ - from;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, whose value must be finite
  // as a double.
  bool read_number() {
    // A leading 0 is taken alone, so "01" reads as 0 and the 1 then fails as an unexpected byte
    // after a value.
    const std::size_t begin = pos_;
    if (peek('-')) ++pos_;
    if (peek('0')) {
      ++pos_;
    } else if (skip_digits() == 0) {
      return false;
    }
    bool plain_integer = true;
    if (peek('.')) {
      ++pos_;
      if (skip_digits() == 0) return false;
      plain_integer = false;
    }
    if (peek('e') || peek('E')) {
      ++pos_;
      if (peek('+') || peek('-')) ++pos_;
      if (skip_digits() == 0) return false;
      plain_integer = false;
    }
    // An integer of at most 308 characters is below 1e308 and fits a double.
    if (plain_integer && pos_ - begin <= 308) return true;
    return fits_double(text_.substr(begin, pos_ - begin));
  }

  // False when the number's magnitude is beyond the largest double (a number
  // that underflows to zero is fine).
  static bool fits_double(std::string_view number) {
    double value = 0;
    // A range error does not say which way the value left the range, so the digits are examined
    // below.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc::result_out_of_range) return true;
    // Out of range one way or the other: find which from the decimal exponent
    // of the first significant digit.
    std::size_t i = number.starts_with('-') ? 1 : 0;
    // exponent counts integer digits from the first nonzero one, or minus the zeros after the
    // point that come before it, so the magnitude is below 10^exponent: "123.4" gives 3 and
    // "0.004" gives -2. After the written exponent is added, "1e400" gives 401 and fails, while
    // "1e-400" gives -399 and is accepted.
    long long exponent = 0;
    bool seen_point = false;
    bool significant = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
      if (number[i] == '.') {
        seen_point = true;
        continue;
      }
      if (!significant && number[i] != '0') significant = true;
      if (significant && !seen_point) ++exponent;
      if (!significant && seen_point) --exponent;
    }
    if (i < number.size()) {
      ++i;
      const bool negative = number[i] == '-';
      if (number[i] == '+' || number[i] == '-') ++i;
      long long written = 0;
      // Reading of the exponent stops once it reaches 100000, which is already far past any
      // double's range, so the sum cannot overflow.
      for (; i < number.size() && written < 100000; ++i) written = written * 10 + (number[i] - '0');
      exponent += negative ? -written : written;
    }
    return exponent <= 0;
  }

  static int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u"; -1 when malformed.
  long read_hex4() {
    if (text_.size() - pos_ < 4) return -1;
    long value = 0;
    for (int k = 0; k < 4; ++k) {
      const int digit = hex_value(text_[pos_ + static_cast<std::size_t>(k)]);
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    pos_ += 4;
    return value;
  }

  // At '"': reads the string. Without escapes `value` views the text itself;
  // with escapes it views the decoded copy in scratch_ (valid until the next
  // string is read).
  bool read_string(std::string_view& value, bool& escaped) {
    // Skips the opening quote. The first backslash copies the text so far into scratch_ and hands
    // over to read_escaped_rest, so strings without escapes cost no copy.
    ++pos_;
    const std::size_t begin = pos_;
    escaped = false;
    while (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        value = text_.substr(begin, pos_ - begin);
        ++pos_;
        return true;
      }
      if (c == '\\') {
        escaped = true;
        scratch_.assign(text_.substr(begin, pos_ - begin));
        return read_escaped_rest(value);
      }
      // Raw bytes below 0x20 must be escaped. Bytes from 0x80 must begin a valid UTF-8 sequence,
      // and a length of 0 means they do not.
      if (c < 0x20) return false;
      if (c < 0x80) {
        ++pos_;
      } else {
        const std::size_t length = valid_sequence_length(text_, pos_);
        if (length == 0) return false;
        pos_ += length;
      }
    }
    return false;
  }

  bool read_escaped_rest(std::string_view& value) {
    while (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        value = scratch_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const std::size_t length = valid_sequence_length(text_, pos_);
        if (length == 0) return false;
        scratch_.append(text_.substr(pos_, length));
        pos_ += length;
        continue;
      }
      ++pos_;
      if (c != '\\') {
        scratch_ += static_cast<char>(c);
        continue;
      }
      if (at_end()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case '"': scratch_ += '"'; break;
        case '\\': scratch_ += '\\'; break;
        case '/': scratch_ += '/'; break;
        case 'b': scratch_ += '\b'; break;
        case 'f': scratch_ += '\f'; break;
        case 'n': scratch_ += '\n'; break;
        case 'r': scratch_ += '\r'; break;
        case 't': scratch_ += '\t'; break;
        case 'u':
          if (!read_code_point()) return false;
          break;
        default: return false;
      }
    }
    return false;
  }

  // After "\u": one code point, a surrogate pair written as two escapes.
  bool read_code_point() {
    long cp = read_hex4();
    if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (!text_.substr(pos_).starts_with("\\u")) return false;
      pos_ += 2;
      const long low = read_hex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(static_cast<char32_t>(cp));
    return true;
  }

  // Writes one to four bytes depending on the range, e.g. 0xE9 becomes 0xC3 0xA9. Decoded escapes
  // never exceed 0x10FFFF.
  void append_utf8(char32_t cp) {
    if (cp < 0x80) {
      scratch_ += static_cast<char>(cp);
    } else if (cp < 0x800) {
      scratch_ += static_cast<char>(0xC0 | (cp >> 6));
      scratch_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      scratch_ += static_cast<char>(0xE0 | (cp >> 12));
      scratch_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      scratch_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      scratch_ += static_cast<char>(0xF0 | (cp >> 18));
      scratch_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      scratch_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      scratch_ += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t max_per_list_;
  text_arena& decoded_;
  context_names& names_;
  std::string scratch_;

  // What the events so far decide.
  std::vector<std::string_view>* list_ = nullptr;
  int depth_ = 0;
  bool in_array_ = false;
  bool top_is_object_ = false;
};

}  // namespace

bool read_context_names(std::string_view json, std::size_t max_per_list, text_arena& decoded,
                        context_names& names) {
  // A typical organisation's lists fit without regrowing.
  for (auto* list : {&names.staff, &names.locations, &names.services}) list->reserve(16);
  // The kept views point into json or into the arena, so both must outlive names.
  return reader(json, max_per_list, decoded, names).read();
}

}  // namespace ai_shift_parser::rules
