// Reading members of a JSON request body. Each reader throws a 400 ApiError whose
// sentence names the member, so bad input never reaches the database.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace tandor {

// A required text of 1..max_chars characters (after trimming when trim is set).
std::string required_text(const nlohmann::json& body, const char* name, size_t max_chars,
                          bool trim_value = false);
// A required name (of a person, an organisation, a client, a place): as
// required_text with trimming, with control characters and line breaks
// removed (names reach mail bodies and CSV files), and not blank after that.
std::string required_name(const nlohmann::json& body, const char* name, size_t max_chars);
// An optional text: nullopt when absent or null.
std::optional<std::string> optional_text(const nlohmann::json& body, const char* name,
                                         size_t max_chars);
bool required_bool(const nlohmann::json& body, const char* name);

// Limits shared by the account endpoints.
inline constexpr size_t kMaxEmailChars = 254;
inline constexpr size_t kMaxNameChars = 200;
inline constexpr size_t kMaxPasswordChars = 1024;

}  // namespace tandor
