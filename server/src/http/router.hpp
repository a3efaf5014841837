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

namespace tandor {

// Who may call a route. The dispatcher authenticates before the handler runs.
// org_user: an office user of the desktop client; staff_user: an account
// signed in on the staff side; admin: a platform administrator.
enum class Access { open, org_user, admin, staff_user };

using Handler = std::function<Reply(RequestContext&)>;

struct Route {
  std::string method;
  std::string pattern;
  Access access;
  Handler handler;
  std::vector<std::string> segments;
};

struct RouteMatch {
  const Route* route = nullptr;
  std::map<std::string, std::string> params;
};

class Router {
 public:
  void add(std::string method, std::string pattern, Access access, Handler handler);
  // nullopt when no route has this method and path.
  std::optional<RouteMatch> match(const std::string& method, const std::string& path) const;
  // True when some route, of any method, has this path (for 405 replies).
  bool has_path(const std::string& path) const;

 private:
  std::vector<Route> routes_;
};

}  // namespace tandor
