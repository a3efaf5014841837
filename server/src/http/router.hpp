// Maps a method and a path to a handler. Paths are templates of fixed segments
// and {name} segments: "/api/shifts/{id}/assignments/{staffId}".
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "http/reply.hpp"
#include "http/request_context.hpp"
#include "http/route_access.hpp"

namespace tandor {

using Handler = std::function<Reply(RequestContext&)>;

struct Route {
  std::string method;
  std::string pattern;
  Access access;
  Handler handler;
  RouteRequirement requirement;  // access plus any rank or key, from the table
  std::vector<std::string> segments;
};

struct RouteMatch {
  const Route* route = nullptr;
  std::map<std::string, std::string> params;
};

class Router {
 public:
  // A router whose routes need no table: each route's requirement is its
  // access alone (tests of routing).
  Router() = default;
  // The service's router: every route must be in `table` with the same kind of
  // access, or add() throws std::logic_error (a build that forgot a row does
  // not start).
  explicit Router(const RouteAccessTable& table) : table_(&table) {}

  void add(std::string method, std::string pattern, Access access, Handler handler);
  // nullopt when no route has this method and path.
  std::optional<RouteMatch> match(const std::string& method, const std::string& path) const;
  // True when some route, of any method, has this path (for 405 replies).
  bool has_path(const std::string& path) const;

 private:
  const RouteAccessTable* table_ = nullptr;
  std::vector<Route> routes_;
};

}  // namespace tandor
