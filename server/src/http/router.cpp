/*
 * Keeps routes in insertion order and matches a request path segment by segment against each
 * template. Segments are split on '/' with empty ones dropped, so "/api//shifts/" and
 * "/api/shifts" compare equal. With a table, add() copies the full requirement from it and refuses
 * routes the table lacks or lists with another access.
 */
#include "http/router.hpp"

#include <stdexcept>

#include "util/text.hpp"

namespace tandor {

namespace {

std::vector<std::string> path_segments(const std::string& path) {
  auto parts = split(path, '/');
  std::vector<std::string> out;
  for (auto& p : parts) {
    if (!p.empty()) out.push_back(std::move(p));
  }
  return out;
}

// Needs at least one character between the braces: "{}" is treated as a literal segment.
bool is_param(const std::string& s) { return s.size() > 2 && s.front() == '{' && s.back() == '}'; }

bool matches(const Route& route, const std::vector<std::string>& segs,
             std::map<std::string, std::string>* params) {
  if (route.segments.size() != segs.size()) return false;
  for (size_t i = 0; i < segs.size(); ++i) {
    const auto& want = route.segments[i];
    if (is_param(want)) {
      // Strips the braces, so "{id}" against "42" stores id = "42".
      if (params) (*params)[want.substr(1, want.size() - 2)] = segs[i];
    } else if (want != segs[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

void Router::add(std::string method, std::string pattern, Access access, Handler handler) {
  RouteRequirement requirement{access, {}, {}};
  if (table_) {
    const auto* row = table_->find(method, pattern);
    if (!row) {
      throw std::logic_error(method + " " + pattern + " is missing from the route access table");
    }
    if (row->access != access) {
      throw std::logic_error(method + " " + pattern +
                             ": the route access table names another kind of access");
    }
    requirement = *row;
  }
  // Segments are taken from the pattern after the move, since the moved-from argument is empty.
  Route r{std::move(method), std::move(pattern), access, std::move(handler), std::move(requirement), {}};
  r.segments = path_segments(r.pattern);
  routes_.push_back(std::move(r));
}

std::optional<RouteMatch> Router::match(const std::string& method, const std::string& path) const {
  const auto segs = path_segments(path);
  // Fixed segments beat parameters: prefer the route with the most literal matches.
  const Route* best = nullptr;
  int best_literals = -1;
  for (const auto& r : routes_) {
    if (r.method != method || !matches(r, segs, nullptr)) continue;
    int literals = 0;
    // Example: for "/api/shifts/today", "/api/shifts/today" has 3 literals and "/api/shifts/{id}"
    // has 2, so the first wins.
    for (const auto& s : r.segments) literals += is_param(s) ? 0 : 1;
    if (literals > best_literals) {
      best = &r;
      best_literals = literals;
    }
  }
  if (!best) return std::nullopt;
  RouteMatch m{best, {}};
  // A second pass fills the parameters only for the chosen route.
  matches(*best, segs, &m.params);
  return m;
}

bool Router::has_path(const std::string& path) const {
  const auto segs = path_segments(path);
  for (const auto& r : routes_) {
    // Ignores the method, so a path served only by GET still counts for a POST.
    if (matches(r, segs, nullptr)) return true;
  }
  return false;
}

}  // namespace tandor
