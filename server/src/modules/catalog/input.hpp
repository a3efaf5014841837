// Readers for the members the workforce endpoints share: calendar dates, dollar
// rates, id lists, colours and the organisation claim of create bodies. Each
// throws a 400 ApiError whose sentence names the member.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "rates/money.hpp"

namespace tandor::catalog {

// A required name, trimmed: "<name> must not be blank." when only spaces.
std::string read_name(const nlohmann::json& body, const char* name, size_t max_chars);
// A required "yyyy-MM-dd" that is a real calendar date.
std::string read_date(const nlohmann::json& body, const char* name);
// A required number of dollars per hour, not negative, rounded to cents.
rates::Cents read_rate(const nlohmann::json& body, const char* name);
// A required number of dollars, negative or positive, not zero once rounded to cents.
rates::Cents read_delta(const nlohmann::json& body, const char* name);
// A list of id texts without repeats; nullopt when absent or null.
std::optional<std::vector<std::string>> read_id_list(const nlohmann::json& body, const char* name);
// A required id text (bounded, so it never reaches the database oversized).
std::string read_id(const nlohmann::json& body, const char* name);
// Absent or null -> nullopt; otherwise "#" and six hex digits.
std::optional<std::string> read_color(const nlohmann::json& body, const char* name);
// An optional boolean: nullopt when absent or null.
std::optional<bool> read_optional_bool(const nlohmann::json& body, const char* name);
// A create body may name its organisation; it must be the caller's (403 otherwise).
void check_org_claim(const nlohmann::json& body, const std::string& org_id);

inline constexpr size_t kMaxIdChars = 64;
inline constexpr size_t kMaxSkillNameChars = 100;

}  // namespace tandor::catalog
