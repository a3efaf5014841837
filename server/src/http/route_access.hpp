// The route access table (route_access.tsv, compiled into the binary): for
// every METHOD and path template, who may call it. The router takes each
// route's requirement from here, and the dispatcher applies it before the
// handler runs, so a route cannot check another key than the table names.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tandor {

// Who may call a route. The dispatcher authenticates before the handler runs.
// org_user: an office user of the desktop client; staff_user: an account
// signed in on the staff side; admin: a platform administrator.
enum class Access { open, org_user, admin, staff_user };

struct RouteRequirement {
  Access access = Access::open;
  std::string min_role;  // org_user routes: the lowest role allowed, or empty
  // org_user routes: the role must hold at least one of these keys; empty
  // means no key is needed. Two keys when two screens reach one action under
  // different permissions (manual clock calls: staff managers and shift editors).
  std::vector<std::string> permission_keys;
};

class RouteAccessTable {
 public:
  // Parses the table's text; throws std::invalid_argument naming the line of
  // a malformed row, an unknown requirement or a repeated route.
  static RouteAccessTable parse(std::string_view text);
  // The table compiled into this binary.
  static const RouteAccessTable& embedded();

  // nullptr when the table has no such route.
  const RouteRequirement* find(const std::string& method, const std::string& pattern) const;
  size_t size() const { return rows_.size(); }

 private:
  std::map<std::pair<std::string, std::string>, RouteRequirement> rows_;
};

// The text of route_access.tsv (generated source).
std::string_view embedded_route_access();

}  // namespace tandor
