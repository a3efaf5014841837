/*
 * Turns dotted version texts into number lists and compares them part by part; callers parse both
 * sides first, then compare the results.
 */
#include "modules/frame/app_version.hpp"

#include <cctype>

#include "util/text.hpp"

namespace tandor::frame {

std::optional<std::vector<long>> parse_version(const std::string& text) {
  const auto parts = split(text, '.');
  if (parts.empty() || parts.size() > 4) return std::nullopt;
  std::vector<long> out;
  for (const auto& p : parts) {
    // Each part must be 1 to 9 decimal digits, so stol always fits into a long; "1..2", "1.2a" and
    // "+1" all give nullopt.
    if (p.empty() || p.size() > 9) return std::nullopt;
    // The unsigned char keeps std::isdigit defined for bytes above 127.
    for (unsigned char c : p) {
      if (!std::isdigit(c)) return std::nullopt;
    }
    out.push_back(std::stol(p));
  }
  return out;
}

int compare_versions(const std::vector<long>& a, const std::vector<long>& b) {
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The shorter list is padded with zeros: comparing {1,2} with {1,2,0} reaches the end and
    // returns 0.
    const long x = i < a.size() ? a[i] : 0;
    const long y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace tandor::frame
