// The parsed request a handler sees: method, path parameters, query, JSON body
// and, on signed-in routes, the caller. Built by the HTTP session, filled in by
// the dispatcher (path parameters, principal).
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace tandor {

// A signed-in organisation user. org_id scopes every query the handler makes.
struct Principal {
  std::string user_id;
  std::string org_id;
  std::string role;
  std::string full_name;
};

// An account signed in on the staff side. It may be a staff member of several
// organisations, so it carries no organisation: handlers read memberships.
struct StaffPrincipal {
  std::string user_id;
  std::string full_name;
  std::string email;
};

// A signed-in platform administrator.
struct AdminPrincipal {
  std::string admin_id;
};

struct RequestContext {
  std::string method;
  std::string path;  // without the query string
  std::map<std::string, std::string> query;
  std::map<std::string, std::string> params;  // from the path template
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;
  std::string client_address;

  std::optional<Principal> principal;
  std::optional<AdminPrincipal> admin;
  std::optional<StaffPrincipal> staff;

  // The body as a JSON object; throws a 400 ApiError when it is missing or malformed.
  const nlohmann::json& json() const;
  // The signed-in user; only valid on routes that require one.
  const Principal& user() const { return *principal; }
  // The signed-in staff-side account; only valid on staff_user routes.
  const StaffPrincipal& staff_user() const { return *staff; }
  std::string header(const std::string& lower_name) const;
  std::string query_value(const std::string& name) const;

 private:
  mutable std::optional<nlohmann::json> parsed_;
};

std::map<std::string, std::string> parse_query(std::string_view query);
std::string percent_decode(std::string_view text, bool plus_as_space);

}  // namespace tandor
