// Byte-wise comparison of text with ASCII letters folded to lower case: the
// first key of every name order in the workforce lists. Compares the same way
// as comparing to_lower_ascii() copies, without making them, for sorting long
// lists in place.
#pragma once

#include <string_view>

namespace tandor {

// <0, 0 or >0 as a sorts before, with or after b.
inline int compare_ascii_folded(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace tandor
