// The order of names in every workforce list: case-insensitive (ASCII letters),
// then by exact text so the order is total. Sorting happens in the service, not
// in SQL, so SQLite and PostgreSQL (whatever its collation) answer alike.
#pragma once

#include <string>
#include <string_view>

#include "util/text.hpp"

namespace tandor::catalog {

// A sort key for one name: compare keys with name_key_less.
struct NameKey {
  std::string folded;
  std::string_view exact;
};

inline NameKey name_key(std::string_view name) { return {to_lower_ascii(name), name}; }

inline bool name_key_less(const NameKey& a, const NameKey& b) {
  if (a.folded != b.folded) return a.folded < b.folded;
  return a.exact < b.exact;
}

inline bool name_less(std::string_view a, std::string_view b) {
  return name_key_less(name_key(a), name_key(b));
}

// -1, 0 or 1, for chaining several keys.
inline int name_compare(std::string_view a, std::string_view b) {
  if (name_less(a, b)) return -1;
  if (name_less(b, a)) return 1;
  return 0;
}

}  // namespace tandor::catalog
