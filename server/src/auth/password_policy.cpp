/*
 * Checks a new password against a minimum length in characters and a built-in list of common
 * passwords. It returns the refusal sentence, or throws it as a 400.
 */
#include "auth/password_policy.hpp"

#include <fmt/format.h>

#include <unordered_set>

#include "http/api_error.hpp"
#include "http/field_labels.hpp"
#include "util/text.hpp"

namespace tandor {

namespace {

// The set is built once, on first use, and shared by every caller.
const std::unordered_set<std::string_view>& common_passwords() {
  static const std::unordered_set<std::string_view> list = {
#include "auth/common_passwords.inc"
  };
  return list;
}

}  // namespace

std::optional<std::string> password_refusal(std::string_view password, std::string_view field,
                                            size_t min_chars) {
  // Length is measured in UTF-8 characters, so a password of eight two-byte letters passes a
  // minimum of 8.
  if (utf8_length(password) < min_chars) {
    return fmt::format("{} must be at least {} characters.", field_label(field), min_chars);
  }
  // The candidate is lowered in ASCII only before the lookup, so case differences outside ASCII
  // still count as different passwords.
  if (common_passwords().count(to_lower_ascii(password))) {
    return fmt::format("{} is one of the most common passwords. Please choose another.",
                       field_label(field));
  }
  return std::nullopt;
}

void require_acceptable_password(std::string_view password, std::string_view field,
                                 size_t min_chars) {
  if (auto refusal = password_refusal(password, field, min_chars)) {
    throw bad_request(std::move(*refusal));
  }
}

}  // namespace tandor
