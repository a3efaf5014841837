/*
 * Reads and checks the members of catalogue request bodies, turning each bad value into a 400
 * ApiError whose sentence names the member through field_label. Most readers look the member up
 * with member(), so an absent member and a JSON null are handled the same way. Name, id and
 * boolean checks are passed on to the shared required_name, required_text and required_bool
 * helpers. The dollar readers share read_dollars and differ only in which cent values they then
 * reject.
 */
#include "modules/catalog/input.hpp"

#include <fmt/format.h>

#include <cctype>
#include <set>

#include "http/api_error.hpp"
#include "http/field_labels.hpp"
#include "http/json_fields.hpp"
#include "rates/calendar_date.hpp"
#include "util/text.hpp"

namespace tandor::catalog {

namespace {

using nlohmann::json;

// Returns nullptr both for a missing member and for an explicit null, so callers never have to
// tell the two apart.
const json* member(const json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) return nullptr;
  return &*it;
}

// Shared by read_rate and read_delta: the member must be present and numeric, and a value
// cents_from_dollars will not convert is reported as above kMaxDollars.
rates::Cents read_dollars(const json& body, const char* name) {
  const auto* v = member(body, name);
  if (!v) throw bad_request(fmt::format("{} is required.", field_label(name)));
  if (!v->is_number()) throw bad_request(fmt::format("{} must be a number of dollars.", field_label(name)));
  const auto cents = rates::cents_from_dollars(v->get<double>());
  if (!cents) {
    throw bad_request(fmt::format("{} must be at most {:.0f} dollars.", field_label(name), rates::kMaxDollars));
  }
  return *cents;
}

}  // namespace

std::string read_name(const json& body, const char* name, size_t max_chars) {
  const auto* v = member(body, name);
  // Only a string of spaces gets this message here; absent, non-string and over-long values are
  // reported by required_name.
  if (v && v->is_string() && trim(v->get_ref<const std::string&>()).empty()) {
    throw bad_request(fmt::format("{} must not be blank.", field_label(name)));
  }
  return required_name(body, name, max_chars);
}

std::string read_date(const json& body, const char* name) {
  const auto* v = member(body, name);
  if (!v || !v->is_string() || !rates::is_calendar_date(v->get_ref<const std::string&>())) {
    throw bad_request(fmt::format("{} must be a date like 2026-03-01.", field_label(name)));
  }
  return v->get<std::string>();
}

rates::Cents read_rate(const json& body, const char* name) {
  const auto cents = read_dollars(body, name);
  // Zero is accepted, so a free rate of 0 dollars is valid.
  if (cents < 0) throw bad_request(fmt::format("{} must not be negative.", field_label(name)));
  return cents;
}

rates::Cents read_delta(const json& body, const char* name) {
  const auto cents = read_dollars(body, name);
  // The check runs after rounding, so a value that rounds to 0 cents is rejected even though it is
  // not 0 dollars.
  if (cents == 0) throw bad_request(fmt::format("{} must not be zero.", field_label(name)));
  return cents;
}

std::optional<std::vector<std::string>> read_id_list(const json& body, const char* name) {
  const auto* v = member(body, name);
  if (!v) return std::nullopt;
  const auto wrong = [name] { return bad_request(fmt::format("{} must be a list of ids.", field_label(name))); };
  // An empty array passes and yields an empty list, which is not the same as nullopt: for an
  // update it clears the list instead of leaving it unchanged.
  if (!v->is_array() || v->size() > 1000) throw wrong();
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const auto& item : *v) {
    if (!item.is_string()) throw wrong();
    const auto& id = item.get_ref<const std::string&>();
    if (id.empty() || id.size() > kMaxIdChars) throw wrong();
    // Repeats are dropped and the first occurrence keeps its place, e.g. ["a","b","a"] gives
    // ["a","b"].
    if (seen.insert(id).second) out.push_back(id);
  }
  return out;
}

std::string read_id(const json& body, const char* name) {
  return required_text(body, name, kMaxIdChars);
}

std::optional<std::string> read_color(const json& body, const char* name) {
  const auto* v = member(body, name);
  if (!v) return std::nullopt;
  const auto wrong = [name] {
    return bad_request(fmt::format("{} must be \"#\" followed by six hex digits.", field_label(name)));
  };
  if (!v->is_string()) throw wrong();
  const auto& c = v->get_ref<const std::string&>();
  if (c.size() != 7 || c[0] != '#') throw wrong();
  for (size_t i = 1; i < c.size(); ++i) {
    // Casting to unsigned char keeps std::isxdigit defined for bytes above 127; letter case is
    // kept as sent.
    if (!std::isxdigit(static_cast<unsigned char>(c[i]))) throw wrong();
  }
  return c;
}

std::optional<bool> read_optional_bool(const json& body, const char* name) {
  if (!member(body, name)) return std::nullopt;
  return required_bool(body, name);
}

void check_org_claim(const json& body, const std::string& org_id) {
  // An absent org_id passes; a present one must match the caller's organisation exactly.
  if (const auto claimed = optional_text(body, "org_id", kMaxIdChars); claimed && *claimed != org_id) {
    throw forbidden("You can only add records to your own organisation.");
  }
}

}  // namespace tandor::catalog
