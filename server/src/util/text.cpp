/*
 * Stateless string helpers over byte strings: trimming, ASCII lower-casing, splitting, counting
 * UTF-8 code points, a loose check of email shape, and removal of control characters from UTF-8
 * text.
 */
#include "util/text.hpp"

#include <algorithm>
#include <cctype>

namespace tandor {

std::string trim(std::string_view s) {
  // Bytes are cast to unsigned char before isspace, because a negative char is outside the range
  // isspace accepts.
  auto is_space = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

std::string to_lower_ascii(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t pos = s.find(sep, start);
    // When no separator is left, pos is npos and substr takes the rest. So "" gives one empty
    // part, and "a,,b," gives "a", "", "b" and "".
    parts.emplace_back(s.substr(start, pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return parts;
}

size_t utf8_length(std::string_view s) {
  // Counts every byte that is not a continuation byte (10xxxxxx). For example, "é" is C3 A9 and
  // counts as 1.
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool looks_like_email(std::string_view s) {
  const auto at = s.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= s.size()) return false;
  if (s.find('@', at + 1) != std::string_view::npos) return false;
  if (std::any_of(s.begin(), s.end(),
                  [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); })) {
    return false;
  }
  const auto domain = s.substr(at + 1);
  const auto dot = domain.find('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

std::string strip_control_chars(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Works byte by byte. Every byte of a multi-byte sequence is 0x80 or above, so this test never
    // removes part of one.
    if (c < 0x20 || c == 0x7F) continue;
    // C1 controls U+0080..U+009F are C2 80..C2 9F in UTF-8.
    if (c == 0xC2 && i + 1 < s.size()) {
      const auto next = static_cast<unsigned char>(s[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        ++i;
        continue;
      }
    }
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
    if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80) {
      const auto last = static_cast<unsigned char>(s[i + 2]);
      if (last == 0xA8 || last == 0xA9) {
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace tandor
