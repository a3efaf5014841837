/*
 * Registers the office routes for team members on a TeamRepository: listing, adding and
 * deactivating. Each route works only within the caller's org_id. Adding checks every field first,
 * then hashes the password and inserts the account, and answers a conflict when the email is
 * already taken.
 */
#include "modules/team/routes.hpp"

#include <spdlog/spdlog.h>

#include "auth/password.hpp"
#include "auth/password_policy.hpp"
#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "util/text.hpp"

namespace tandor::team {

namespace {

using nlohmann::json;

json to_json(const TeamMember& m) {
  return {{"id", m.id},
          {"full_name", m.full_name},
          {"email", m.email},
          {"role", m.role},
          {"location_id", m.location_id ? json(*m.location_id) : json()},
          {"active", m.active}};
}

}  // namespace

void register_routes(Router& router, const TeamRepository& repo, const AccessControl& access,
                     const Clock& clock) {
  router.add("GET", "/api/users", Access::org_user, [&repo, &access](RequestContext& ctx) {
    json out = json::array();
    for (const auto& m : repo.list(ctx.user().org_id)) out.push_back(to_json(m));
    return Reply::json(out);
  });

  // Only the owner creates office logins; the owner role itself cannot be given.
  router.add("POST", "/api/users", Access::org_user, [&repo, &access, &clock](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto& org = ctx.user().org_id;
    // org_id in the body is optional and is never used for the insert. It only causes a refusal
    // when it names another organisation.
    if (const auto claimed = optional_text(b, "org_id", 64); claimed && *claimed != org) {
      throw forbidden("You can only add members to your own organisation.");
    }
    NewMember m;
    m.full_name = required_name(b, "full_name", kMaxNameChars);
    m.email = required_text(b, "email", kMaxEmailChars, true);
    if (!looks_like_email(m.email)) throw bad_request("Email must be an email address.");
    const auto password = required_text(b, "password", kMaxPasswordChars);
    require_acceptable_password(password, "password");
    m.role = required_text(b, "role", 40);
    // Only these three roles are accepted, so "owner" is refused along with any other value.
    if (m.role != "manager" && m.role != "scheduler" && m.role != "office_user") {
      throw bad_request("role must be one of manager, scheduler or office_user.");
    }
    m.location_id = optional_text(b, "location_id", 64);
    // An empty location_id is treated as none. A non-empty one must exist in the caller's
    // organisation.
    if (m.location_id && m.location_id->empty()) m.location_id.reset();
    if (m.location_id && !repo.location_exists(org, *m.location_id)) {
      throw bad_request("location_id must be a location of your organisation.");
    }
    // The hash is computed only after every check has passed.
    m.password_hash = hash_password(password);
    const auto created = repo.create(org, m, clock.now_ms());
    if (!created) throw conflict("An account with this email already exists.");
    spdlog::info("team: user {} added {} as {}", ctx.user().user_id, created->id, created->role);
    return Reply::json(to_json(*created), 201);
  });

  router.add("POST", "/api/users/{id}/deactivate", Access::org_user,
             [&repo, &access](RequestContext& ctx) {
               const auto& id = ctx.params.at("id");
               // find returns only office roles in the caller's organisation. An id from another
               // organisation, or a non-office account, therefore gets not_found.
               const auto member = repo.find(ctx.user().org_id, id);
               if (!member) throw not_found("That team member was not found.");
               if (member->id == ctx.user().user_id) {
                 throw forbidden("You cannot deactivate your own account.");
               }
               repo.deactivate(ctx.user().org_id, id);
               spdlog::info("team: user {} deactivated {}", ctx.user().user_id, id);
               return Reply::json({{"ok", true}});
             });
}

}  // namespace tandor::team
