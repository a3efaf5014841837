/*
 * Validates, reads and saves per-user dashboard layouts. check_layout is the single test: it is
 * used on a request body and again by read_layout on stored text, so a stored layout that fails
 * today's rules reads as null. A problem is reported as one sentence naming the first faulty
 * entry.
 */
#include "modules/reporting/dashboard_layout.hpp"

#include <soci/soci.h>

#include <set>

namespace tandor::reporting {

namespace {

using nlohmann::json;

constexpr size_t kMaxTextChars = 100;
constexpr long long kMaxCell = 10'000;

// Entries are numbered from one for people, so index 0 reads as "Layout entry 1".
std::string at(size_t index) { return "Layout entry " + std::to_string(index + 1); }

// nullopt when fine, else the sentence.
std::optional<std::string> text_problem(const json& entry, const char* key, size_t index) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return at(index) + " needs a non-empty text " + key + ".";
  }
  // size() counts bytes of the UTF-8 text, so the 100 limit is in bytes.
  if (it->get_ref<const std::string&>().size() > kMaxTextChars) {
    return at(index) + " has a " + key + " longer than 100 characters.";
  }
  return std::nullopt;
}

std::optional<std::string> cell_problem(const json& entry, const char* key, long long min,
                                        size_t index) {
  const auto it = entry.find(key);
  // is_number_integer refuses floating-point values, so 2.0 is refused even though it is whole.
  if (it == entry.end() || !it->is_number_integer()) {
    return at(index) + " needs a whole number " + key + ".";
  }
  const auto v = it->get<long long>();
  if (v < min || v > kMaxCell) {
    return at(index) + " needs " + key + " from " + std::to_string(min) + " to 10000.";
  }
  return std::nullopt;
}

}  // namespace

LayoutCheck check_layout(const json& body) {
  if (!body.is_array()) return {std::nullopt, "The layout must be a list of widget placements."};
  if (body.size() > kMaxPlacements) {
    return {std::nullopt, "A layout holds at most 100 widgets."};
  }
  json out = json::array();
  std::set<std::string> ids;
  for (size_t n = 0; n < body.size(); ++n) {
    const auto& entry = body[n];
    if (!entry.is_object()) return {std::nullopt, at(n) + " must be an object."};
    // Checks run in a fixed order (i, type, then x, y, w, h), and the first failing one is
    // reported.
    for (const char* key : {"i", "type"}) {
      if (auto p = text_problem(entry, key, n)) return {std::nullopt, *p};
    }
    for (const auto& [key, min] : {std::pair{"x", 0LL}, {"y", 0LL}, {"w", 1LL}, {"h", 1LL}}) {
      if (auto p = cell_problem(entry, key, min, n)) return {std::nullopt, *p};
    }
    const auto& id = entry["i"].get_ref<const std::string&>();
    // ids holds the i values seen so far; insert reports false in second for a repeat.
    if (!ids.insert(id).second) {
      return {std::nullopt, at(n) + " repeats the id " + id + " of an earlier entry."};
    }
    // Only the six known members are copied, so any extra member of an entry is dropped from the
    // stored layout.
    out.push_back({{"i", entry["i"]},
                   {"type", entry["type"]},
                   {"x", entry["x"]},
                   {"y", entry["y"]},
                   {"w", entry["w"]},
                   {"h", entry["h"]}});
  }
  return {std::move(out), {}};
}

json read_layout(soci::session& sql, const std::string& org_id, const std::string& user_id) {
  std::string text;
  soci::indicator ind = soci::i_null;
  sql << "SELECT layout FROM dashboard_layouts WHERE user_id = :user AND org_id = :org",
      soci::into(text, ind), soci::use(user_id), soci::use(org_id);
  // No row and a NULL layout both read as no layout.
  if (!sql.got_data() || ind != soci::i_ok) return nullptr;
  // Parsing with exceptions off returns a discarded value on bad text instead of throwing, so
  // corrupt storage reads as null.
  const auto parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return nullptr;
  auto checked = check_layout(parsed);
  return checked.layout ? std::move(*checked.layout) : json(nullptr);
}

void write_layout(soci::session& sql, const std::string& org_id, const std::string& user_id,
                  const json& layout, EpochMs now) {
  const std::string text = layout.dump();
  long long at = now;
  // One row per user: a second save for the same user_id replaces the layout and updated_at.
  sql << "INSERT INTO dashboard_layouts (user_id, org_id, layout, updated_at) "
         "VALUES (:user, :org, :layout, :at) ON CONFLICT (user_id) DO UPDATE SET "
         "layout = excluded.layout, updated_at = excluded.updated_at",
      soci::use(user_id), soci::use(org_id), soci::use(text), soci::use(at);
}

}  // namespace tandor::reporting
