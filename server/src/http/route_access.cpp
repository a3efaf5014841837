/*
 * Turns the tab-separated route access text into a map keyed by (method, path template). Each
 * row's third column becomes a RouteRequirement. Any malformed row makes parse throw, and
 * embedded() calls it on first use, so a bad compiled-in table fails before any route can be
 * looked up.
 */
#include "http/route_access.hpp"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "auth/roles.hpp"
#include "util/text.hpp"

namespace tandor {

namespace {

RouteRequirement requirement_from(const std::string& word) {
  if (word == "open") return {Access::open, {}, {}};
  if (word == "admin") return {Access::admin, {}, {}};
  if (word == "staff") return {Access::staff_user, {}, {}};
  if (word == "user") return {Access::org_user, {}, {}};
  // "rank:X" accepts X only if is_office_role approves it, and sets it as the minimum role.
  if (word.rfind("rank:", 0) == 0) {
    const auto role = word.substr(5);
    if (!is_office_role(role)) throw std::invalid_argument("unknown role " + role);
    return {Access::org_user, role, {}};
  }
  if (word.rfind("key:", 0) == 0) {
    // "key:a|b": any one of the keys will do.
    std::vector<std::string> keys;
    // Every key in "key:a|b" must be a known permission, or the whole row is rejected.
    for (const auto& key : split(word.substr(4), '|')) {
      if (!find_permission(key)) throw std::invalid_argument("unknown permission key " + key);
      keys.push_back(key);
    }
    return {Access::org_user, {}, std::move(keys)};
  }
  throw std::invalid_argument("unknown requirement " + word);
}

}  // namespace

RouteAccessTable RouteAccessTable::parse(std::string_view text) {
  RouteAccessTable table;
  // Counts blank and comment lines too, so the reported number is the line in the file.
  int line_number = 0;
  for (const auto& raw : split(std::string(text), '\n')) {
    ++line_number;
    const auto line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> columns;
    for (auto& c : split(line, '\t')) {
      // Empty columns are dropped, so runs of tabs between columns are tolerated.
      if (!trim(c).empty()) columns.push_back(trim(c));
    }
    try {
      if (columns.size() != 3) throw std::invalid_argument("expected METHOD, PATH and REQUIREMENT");
      auto req = requirement_from(columns[2]);
      // A second row for the same method and template fails emplace and is reported as a
      // duplicate.
      if (!table.rows_.emplace(std::pair{columns[0], columns[1]}, std::move(req)).second) {
        throw std::invalid_argument("route listed twice");
      }
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(fmt::format("route access table, line {}: {}", line_number, e.what()));
    }
  }
  return table;
}

const RouteAccessTable& RouteAccessTable::embedded() {
  // A function-local static: parsed once on first call and shared afterwards.
  static const RouteAccessTable table = parse(embedded_route_access());
  return table;
}

const RouteRequirement* RouteAccessTable::find(const std::string& method,
                                               const std::string& pattern) const {
  const auto it = rows_.find({method, pattern});
  // Points into the map, so it stays valid for as long as the table itself.
  return it == rows_.end() ? nullptr : &it->second;
}

}  // namespace tandor
