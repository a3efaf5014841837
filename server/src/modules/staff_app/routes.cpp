/*
 * Registers the staff-side sign-in, profile and invitation endpoints, then the organisation-scoped
 * route groups and notifications. One repository and service pair is built per registration. Every
 * handler shares it through a shared_ptr captured by each lambda, so it lives as long as the
 * routes. Handlers validate their JSON input, call the service, and turn the results into JSON
 * with the local to_json overloads.
 */
#include "modules/staff_app/routes.hpp"

#include <memory>

#include "http/json_fields.hpp"
#include "modules/staff_app/service.hpp"
#include "modules/staff_app/staff_side_routes.hpp"

namespace tandor::staff_app {

namespace {

using nlohmann::json;

// Here pending_invites is a count, not the list. The token key appears only when the session
// carries one, so the answer to me omits it.
json to_json(const StaffSession& s) {
  auto memberships = json::array();
  for (const auto& m : s.memberships) {
    memberships.push_back({{"org_id", m.org_id},
                           {"org_name", m.org_name},
                           {"staff_id", m.staff_id},
                           {"staff_name", m.staff_name}});
  }
  json out = {{"user", {{"id", s.user.user_id}, {"full_name", s.user.full_name},
                        {"email", s.user.email}}},
              {"memberships", memberships},
              {"pending_invites", s.pending_invites}};
  if (!s.token.empty()) out["token"] = s.token;
  return out;
}

json to_json(const PendingInvite& i) {
  // A missing optional becomes JSON null rather than being dropped, so clients always see both
  // keys.
  auto nullable = [](const std::optional<std::string>& v) { return v ? json(*v) : json(); };
  return {{"id", i.id},
          {"org_id", i.org_id},
          {"org_name", i.org_name},
          {"staff_id", nullable(i.staff_id)},
          {"staff_name", nullable(i.staff_name)},
          {"email", i.email}};
}

// The service and its repository live as long as the router's handlers.
struct Parts {
  Parts(Database& db, const TokenService& tokens, const Throttle& throttle, const Clock& clock)
      : repo(db), service(repo, clock, tokens, throttle) {}
  // The service holds a reference to repo, so repo is declared first and is therefore constructed
  // before service.
  StaffAppRepository repo;
  StaffAppService service;
};

}  // namespace

void register_routes(Router& router, Database& db, const TokenService& tokens,
                     const Throttle& throttle, const Clock& clock) {
  const auto parts = std::make_shared<Parts>(db, tokens, throttle, clock);

  router.add("POST", "/api/staff-app/login", Access::open, [parts](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto email = required_text(b, "email", kMaxEmailChars);
    const auto password = required_text(b, "password", kMaxPasswordChars);
    return Reply::json(to_json(parts->service.login(email, password, ctx.client_address)));
  });

  router.add("GET", "/api/staff-app/me", Access::staff_user, [parts](RequestContext& ctx) {
    return Reply::json(to_json(parts->service.me(ctx.staff_user())));
  });

  router.add("GET", "/api/staff-app/invites", Access::staff_user, [parts](RequestContext& ctx) {
    auto out = json::array();
    for (const auto& i : parts->service.invites(ctx.staff_user())) out.push_back(to_json(i));
    return Reply::json(out);
  });

  router.add("POST", "/api/staff-app/invites/{id}/accept", Access::staff_user,
             [parts](RequestContext& ctx) {
               return Reply::json(
                   to_json(parts->service.accept(ctx.staff_user(), ctx.params.at("id"))));
             });

  // These groups capture db and clock by reference, so both must outlive the router.
  register_shift_routes(router, db, clock);
  register_request_routes(router, db, clock);
  register_missed_routes(router, db, clock);
  register_notification_routes(router, db, clock);
}

}  // namespace tandor::staff_app
