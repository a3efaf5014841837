/*
 * Turns version texts into numeric parts plus pre-release identifiers, and orders two parsed
 * versions. parse_version strips an optional leading v. It then takes off build metadata after
 * '+', which is only validated and then dropped. Next comes the pre-release after '-', leaving the
 * dot-separated decimal parts. compare_versions compares parts with missing ones read as 0, ranks
 * a release above its pre-releases, and then compares identifiers in pairs through
 * compare_identifiers.
 */
#include "version.hpp"

#include <algorithm>
#include <charconv>

namespace tandor::updater {

namespace {

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// Always yields at least one piece, and keeps empty ones: "a..b" gives "a", "", "b". The empty
// pieces are later rejected by the identifier and digit checks.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const auto at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

// Numeric identifiers order by length and then by text, so "9" < "10". Numeric sorts before
// alphanumeric. Two alphanumerics compare bytewise, so "Beta" < "alpha".
std::strong_ordering compare_identifiers(const std::string& a, const std::string& b) {
  const bool a_number = all_digits(a);
  const bool b_number = all_digits(b);
  if (a_number && b_number) {
    if (a.size() != b.size()) return a.size() <=> b.size();  // no leading zeros, see parse
    return a.compare(b) <=> 0;
  }
  if (a_number != b_number)
    return a_number ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

std::optional<version> parse_version(std::string_view text) {
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  // Metadata is removed first because it may hold '-', as in "1.0+build-7", which must not be read
  // as a pre-release.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    for (auto piece : split(text.substr(plus + 1), '.')) {
      if (!is_identifier(piece)) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  version result;
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto piece : split(text.substr(dash + 1), '.')) {
      if (!is_identifier(piece) || (all_digits(piece) && piece.size() > 1 && piece[0] == '0')) {
        return std::nullopt;
      }
      result.pre_release.emplace_back(piece);
    }
    text = text.substr(0, dash);
  }
  for (auto piece : split(text, '.')) {
    std::uint64_t number = 0;
    if (!all_digits(piece)) return std::nullopt;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // A part above 2^64-1 makes from_chars report out of range, which rejects the whole text.
    if (error != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
    result.parts.push_back(number);
  }
  return result;
}

std::strong_ordering compare_versions(const version& a, const version& b) {
  const auto count = std::max(a.parts.size(), b.parts.size());
  for (size_t i = 0; i < count; ++i) {
    const auto x = i < a.parts.size() ? a.parts[i] : 0;
    const auto y = i < b.parts.size() ? b.parts[i] : 0;
    if (x != y) return x <=> y;
  }
  // With equal parts, a release ranks above a pre-release, so 1.0.0 > 1.0.0-rc.1.
  if (a.pre_release.empty() != b.pre_release.empty()) {
    return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  const auto common = std::min(a.pre_release.size(), b.pre_release.size());
  for (size_t i = 0; i < common; ++i) {
    if (const auto order = compare_identifiers(a.pre_release[i], b.pre_release[i]); order != 0) {
      return order;
    }
  }
  // When all shared identifiers are equal, the longer list wins, so rc < rc.1.
  return a.pre_release.size() <=> b.pre_release.size();
}

}  // namespace tandor::updater
