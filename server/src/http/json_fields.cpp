/*
 * Reads request body members, and every failed check throws a 400 ApiError whose sentence begins
 * with the member's label. checked_text() holds the shared tests for type, emptiness, length and
 * NUL bytes. The public readers first decide what an absent, null or empty member means for them.
 */
#include "http/json_fields.hpp"

#include <fmt/format.h>

#include "http/api_error.hpp"
#include "http/field_labels.hpp"
#include "util/text.hpp"

namespace tandor {

namespace {

std::string checked_text(const nlohmann::json& value, const char* name, size_t max_chars,
                         bool trim_value) {
  // The checks run in this order, so a number gets "must be a text." before any length test, and
  // spaces with trimming on get "is required.".
  if (!value.is_string()) throw bad_request(fmt::format("{} must be a text.", field_label(name)));
  std::string text = value.get<std::string>();
  if (trim_value) text = trim(text);
  if (text.empty()) throw bad_request(fmt::format("{} is required.", field_label(name)));
  // The limit is measured with utf8_length, not in bytes.
  if (utf8_length(text) > max_chars) {
    throw bad_request(fmt::format("{} must be at most {} characters.", field_label(name), max_chars));
  }
  if (text.find('\0') != std::string::npos) {
    throw bad_request(fmt::format("{} must not contain NUL characters.", field_label(name)));
  }
  return text;
}

}  // namespace

std::string required_text(const nlohmann::json& body, const char* name, size_t max_chars,
                          bool trim_value) {
  const auto it = body.find(name);
  // Absent and null members are treated alike.
  if (it == body.end() || it->is_null()) throw bad_request(fmt::format("{} is required.", field_label(name)));
  return checked_text(*it, name, max_chars, trim_value);
}

std::string required_name(const nlohmann::json& body, const char* name, size_t max_chars) {
  // Trimmed again after stripping, since removing control characters can leave spaces at either
  // end. A value made only of control characters passes required_text but ends up blank here.
  auto value = trim(strip_control_chars(required_text(body, name, max_chars, true)));
  if (value.empty()) throw bad_request(fmt::format("{} must not be blank.", field_label(name)));
  return value;
}

std::optional<std::string> optional_text(const nlohmann::json& body, const char* name,
                                         size_t max_chars) {
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) return std::nullopt;
  // An empty string is returned as an empty value instead of an error, unlike required_text. Other
  // texts are checked without trimming.
  if (it->is_string() && it->get_ref<const std::string&>().empty()) return std::string();
  return checked_text(*it, name, max_chars, false);
}

bool required_bool(const nlohmann::json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) throw bad_request(fmt::format("{} is required.", field_label(name)));
  // Only a JSON boolean passes, so the text "true" or the number 1 is refused.
  if (!it->is_boolean()) throw bad_request(fmt::format("{} must be true or false.", field_label(name)));
  return it->get<bool>();
}

}  // namespace tandor
