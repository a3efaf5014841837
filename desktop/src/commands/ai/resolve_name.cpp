/*
 * Matches a name the model chose against a context list, using trimmed byte equality with only
 * ASCII letters folded, and returns the id of the first matching entry.
 */
#include "commands/ai/resolve_name.hpp"

#include <algorithm>
#include <string_view>

#include "commands/ai/unicode_space.hpp"

namespace tandor::desktop::ai {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // std::ranges::equal also compares lengths, so "Ann" never matches "Anne".
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace

std::optional<std::string> resolve_name(const std::optional<std::string>& name,
                                        std::span<const ContextEntry> entries) {
  if (!name || entries.empty()) return std::nullopt;
  const std::string_view wanted = trim_unicode_space(*name);
  // Only the wanted name is trimmed; when several entries share a name, the earliest in page order
  // wins.
  const auto match = std::ranges::find_if(entries, [wanted](const ContextEntry& e) {
    return equal_ignoring_ascii_case(e.name, wanted);
  });
  if (match == entries.end()) return std::nullopt;
  return match->id;
}

}  // namespace tandor::desktop::ai
