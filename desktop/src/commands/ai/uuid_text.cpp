#include "commands/ai/uuid_text.hpp"

#include <algorithm>
#include <array>

namespace tandor::desktop::ai {

namespace {

constexpr std::string_view urn_prefix = "urn:uuid:";
// Where the hyphens sit in the 36-character form.
constexpr std::array<std::size_t, 4> hyphen_positions = {8, 13, 18, 23};

bool is_hyphen_position(std::size_t i) {
  return std::ranges::find(hyphen_positions, i) != hyphen_positions.end();
}

// Locale-free: GTK sets the process locale from the environment.
std::optional<char> lower_hex_digit(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) return c;
  if (c >= 'A' && c <= 'F') return static_cast<char>(c - 'A' + 'a');
  return std::nullopt;
}

// URN schemes and namespace identifiers are case-insensitive ("URN:UUID:").
bool has_urn_prefix(std::string_view text) {
  if (text.size() < urn_prefix.size()) return false;
  for (std::size_t i = 0; i < urn_prefix.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != urn_prefix[i]) return false;
  }
  return true;
}

// The 36-character hyphenated part of a braced or URN text; otherwise text.
std::string_view unwrapped(std::string_view text) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') return text.substr(1, 36);
  if (text.size() == 45 && has_urn_prefix(text)) return text.substr(urn_prefix.size());
  return text;
}

// The 32 digit characters of a simple or hyphenated text, not yet checked;
// nothing when the length or a hyphen is wrong.
std::optional<std::string> digits_of(std::string_view text) {
  if (text.size() == 32) return std::string(text);
  const std::string_view body = unwrapped(text);
  if (body.size() != 36) return std::nullopt;
  std::string digits;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (is_hyphen_position(i) != (body[i] == '-')) return std::nullopt;
    if (!is_hyphen_position(i)) digits.push_back(body[i]);
  }
  return digits;
}

}  // namespace

std::optional<std::string> canonical_uuid(std::string_view text) {
  const auto digits = digits_of(text);
  if (!digits) return std::nullopt;
  std::string canonical;
  for (const char c : *digits) {
    const auto digit = lower_hex_digit(c);
    if (!digit) return std::nullopt;
    if (is_hyphen_position(canonical.size())) canonical.push_back('-');
    canonical.push_back(*digit);
  }
  return canonical;
}

}  // namespace tandor::desktop::ai
