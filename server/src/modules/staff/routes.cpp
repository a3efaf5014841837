/*
 * Registers the staff HTTP routes for records, weekly availability, pay rates, staff logins and
 * organisation invitations, each at Access::org_user and scoped to the caller's org_id.
 * register_routes builds one Services bundle that every handler captures through a shared_ptr, so
 * the repositories and LoginService stay alive after registration returns. Handlers read and
 * validate the body with the read_ helpers before calling a repository, so a bad_request is thrown
 * before anything is written. Routes under a staff id call require_staff first, which turns an
 * unknown id or one belonging to another organisation into a 404.
 */
#include "modules/staff/routes.hpp"

#include <spdlog/spdlog.h>

#include <memory>

#include "auth/password_policy.hpp"
#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "http/json_text.hpp"
#include "modules/catalog/input.hpp"
#include "modules/catalog/json.hpp"
#include "modules/catalog/pay_rates.hpp"
#include "modules/staff/availability.hpp"
#include "modules/staff/json.hpp"
#include "modules/staff/logins.hpp"
#include "modules/staff/repository.hpp"
#include "util/text.hpp"

namespace tandor::staff {

namespace {

using nlohmann::json;

// Shared reply body for actions that have nothing else to return.
const json kOk = {{"ok", true}};
constexpr const char* kNotFound = "That staff member was not found.";
constexpr size_t kMaxPhoneChars = 50;
constexpr size_t kMaxEmploymentTypeChars = 50;

// A trimmed optional text; absent, null and blank all mean "none".
std::optional<std::string> optional_trimmed(const json& b, const char* name, size_t max_chars) {
  auto v = optional_text(b, name, max_chars);
  if (!v) return std::nullopt;
  auto t = trim(*v);
  if (t.empty()) return std::nullopt;
  return t;
}

// The editable members shared by create and update.
StaffInput read_staff(const json& b) {
  StaffInput in;
  in.full_name = catalog::read_name(b, "full_name", kMaxNameChars);
  in.email = optional_trimmed(b, "email", kMaxEmailChars);
  // The address check runs on the trimmed value, so surrounding spaces are not refused.
  if (in.email && !looks_like_email(*in.email)) {
    throw bad_request("Email must be an email address.");
  }
  in.phone = optional_trimmed(b, "phone", kMaxPhoneChars);
  in.employment_type = optional_trimmed(b, "employment_type", kMaxEmploymentTypeChars);
  in.skill_ids = catalog::read_id_list(b, "skill_ids");
  return in;
}

std::string read_login_email(const json& b) {
  const auto email = trim(required_text(b, "email", kMaxEmailChars, true));
  if (!looks_like_email(email)) throw bad_request("Email must be an email address.");
  return email;
}

std::string read_new_password(const json& b, const char* name) {
  // Unlike the email, the password is not trimmed, so leading and trailing spaces count; name is
  // passed so a refusal names the field that was sent.
  const auto pw = required_text(b, name, kMaxPasswordChars);
  require_acceptable_password(pw, name);
  return pw;
}

// Staff-side logins carry one role; the member may be left out.
void check_staff_role(const json& b) {
  // Any role other than "staff", including a different spelling, is refused; absent is accepted.
  if (const auto role = optional_text(b, "role", 40); role && *role != "staff") {
    throw bad_request("role must be \"staff\".");
  }
}

json parse_array_body(const RequestContext& ctx) {
  // Parses the raw body with exceptions off, so malformed JSON becomes a 400 instead of a parse
  // exception; any JSON value is returned and read_week checks its shape.
  auto value = json::parse(ctx.body, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) throw bad_request("The request body is not valid JSON.");
  return value;
}

struct Services {
  // One instance per registration, shared by every handler below.
  Services(Database& db, const Clock& clock) : staff(db), pay_rates(db), logins(db, clock) {}
  StaffRepository staff;
  catalog::PayRatesRepository pay_rates;
  LoginService logins;
};

void require_staff(const Services& s, const RequestContext& ctx) {
  // Uses the count query rather than find, since only existence matters here.
  if (!s.staff.exists(ctx.user().org_id, ctx.params.at("id"))) throw not_found(kNotFound);
}

void add_record_routes(Router& router, const std::shared_ptr<Services>& s,
                       const AccessControl& access, const Clock& clock) {
  router.add("GET", "/api/staff", Access::org_user, [s](RequestContext& ctx) {
    // list_json already returns text, so it is sent as is rather than rebuilt into a json value.
    return json_text::reply(s->staff.list_json(ctx.user().org_id));
  });

  router.add("GET", "/api/staff/{id}", Access::org_user, [s](RequestContext& ctx) {
    const auto m = s->staff.find(ctx.user().org_id, ctx.params.at("id"));
    if (!m) throw not_found(kNotFound);
    return Reply::json(to_json(*m));
  });

  router.add("POST", "/api/staff", Access::org_user, [s, &access, &clock](RequestContext& ctx) {
    const auto& b = ctx.json();
    // A body that names an organisation must name the caller's own.
    catalog::check_org_claim(b, ctx.user().org_id);
    const auto m = s->staff.create(ctx.user().org_id, read_staff(b), clock.now_ms());
    spdlog::info("staff: user {} added staff {}", ctx.user().user_id, m.id);
    return Reply::json(to_json(m), 201);
  });

  // Replaces the editable record. email, phone and employment_type left out
  // (or null) are cleared; skill_ids and active left out stay as they are.
  router.add("PUT", "/api/staff/{id}", Access::org_user, [s, &access, &clock](RequestContext& ctx) {
    const auto& id = ctx.params.at("id");
    const auto& b = ctx.json();
    // The body's id is optional; when present it must equal the one in the path.
    if (const auto body_id = optional_text(b, "id", catalog::kMaxIdChars);
        body_id && *body_id != id) {
      throw bad_request("id must match the staff member in the address.");
    }
    auto in = read_staff(b);
    in.active = catalog::read_optional_bool(b, "active");
    // nullopt from update means no such member in this organisation, reported as 404.
    const auto m = s->staff.update(ctx.user().org_id, id, in, clock.now_ms());
    if (!m) throw not_found(kNotFound);
    spdlog::info("staff: user {} updated staff {}", ctx.user().user_id, id);
    return Reply::json(to_json(*m));
  });

  router.add("POST", "/api/staff/{id}/deactivate", Access::org_user,
             [s, &access, &clock](RequestContext& ctx) {
               const auto& id = ctx.params.at("id");
               // False means no such member in this organisation, so 404.
               if (!s->staff.deactivate(ctx.user().org_id, id, clock.now_ms())) {
                 throw not_found(kNotFound);
               }
               spdlog::info("staff: user {} deactivated staff {}", ctx.user().user_id, id);
               return Reply::json(kOk);
             });
}

void add_availability_routes(Router& router, const std::shared_ptr<Services>& s,
                             const AccessControl& access) {
  router.add("GET", "/api/staff/{id}/availability", Access::org_user, [s](RequestContext& ctx) {
    // The repository's availability read takes no organisation, so the org check happens here.
    require_staff(*s, ctx);
    json out = json::array();
    for (const auto& w : s->staff.availability(ctx.params.at("id"))) out.push_back(to_json(w));
    return Reply::json(out);
  });

  // The whole week: days left out are unavailable; an empty list clears it.
  router.add("PUT", "/api/staff/{id}/availability", Access::org_user,
             [s, &access](RequestContext& ctx) {
               require_staff(*s, ctx);
               // require_staff runs before parsing, so an unknown id is a 404 even with a bad
               // body.
               const auto week = read_week(parse_array_body(ctx));
               const auto& id = ctx.params.at("id");
               s->staff.replace_availability(id, week);
               spdlog::info("staff: user {} set {} availability window(s) of staff {}",
                            ctx.user().user_id, week.size(), id);
               // Echoes the week as read from the body, in the order sent, rather than re-reading
               // the stored rows.
               json out = json::array();
               for (const auto& w : week) out.push_back(to_json(w));
               return Reply::json(out);
             });
}

void add_pay_rate_routes(Router& router, const std::shared_ptr<Services>& s,
                         const AccessControl& access, const Clock& clock) {
  router.add("GET", "/api/staff/{id}/pay-rates", Access::org_user, [s](RequestContext& ctx) {
    // list_staff is called only after the member is confirmed as this organisation's.
    require_staff(*s, ctx);
    return Reply::json(
        catalog::to_json_array(s->pay_rates.list_staff(ctx.user().org_id, ctx.params.at("id"))));
  });

  // A second entry for the same skill and date replaces the first one's rate.
  router.add("POST", "/api/staff/{id}/pay-rates", Access::org_user,
             [s, &access, &clock](RequestContext& ctx) {
               // The 404 check comes before any field is read.
               require_staff(*s, ctx);
               const auto& b = ctx.json();
               const auto skill_id = catalog::read_id(b, "skill_id");
               const auto cents = catalog::read_rate(b, "rate");
               const auto date = catalog::read_date(b, "effective_date");
               const auto saved = s->pay_rates.save(ctx.user().org_id, ctx.params.at("id"),
                                                    skill_id, cents, date, clock.now_ms());
               spdlog::info("staff: user {} saved pay rate {}", ctx.user().user_id,
                            saved.rate.id);
               // saved.created picks 201 for a new rate and 200 when an existing one was replaced.
               return Reply::json(catalog::to_json(saved.rate), saved.created ? 201 : 200);
             });
}

void add_login_routes(Router& router, const std::shared_ptr<Services>& s,
                      const AccessControl& access) {
  router.add("POST", "/api/staff/{id}/provision-login", Access::org_user,
             [s, &access](RequestContext& ctx) {
               // require_staff, email, password and role are all checked before provision writes
               // anything.
               require_staff(*s, ctx);
               const auto& b = ctx.json();
               const auto email = read_login_email(b);
               const auto password = read_new_password(b, "password");
               check_staff_role(b);
               const auto& id = ctx.params.at("id");
               s->logins.provision(ctx.user().org_id, id, email, password);
               // Replies with the record read again after provisioning, so user_id shows the new
               // login.
               return Reply::json(to_json(*s->staff.find(ctx.user().org_id, id)), 201);
             });

  router.add("POST", "/api/staff/{id}/invite", Access::org_user, [s, &access](RequestContext& ctx) {
    require_staff(*s, ctx);
    const auto& b = ctx.json();
    const auto email = read_login_email(b);
    check_staff_role(b);
    // A false result is not an error: the reply is 200 with invited_user_found false.
    const bool found = s->logins.invite(ctx.user().org_id, ctx.params.at("id"), email);
    return Reply::json({{"invited_user_found", found}});
  });

  router.add("POST", "/api/staff/{id}/reset-password", Access::org_user,
             [s, &access](RequestContext& ctx) {
               require_staff(*s, ctx);
               const auto password = read_new_password(ctx.json(), "new_password");
               s->logins.reset_password(ctx.user().org_id, ctx.params.at("id"), password);
               return Reply::json(kOk);
             });

  router.add("GET", "/api/org-invites", Access::org_user, [s](RequestContext& ctx) {
    json out = json::array();
    // Lists the organisation's pending invitations, not those of one staff member.
    for (const auto& i : s->logins.pending_invites(ctx.user().org_id)) out.push_back(to_json(i));
    return Reply::json(out);
  });

  router.add("DELETE", "/api/org-invites/{id}", Access::org_user,
             [s, &access](RequestContext& ctx) {
               const auto& id = ctx.params.at("id");
               // False from revoke_invite becomes 404.
               if (!s->logins.revoke_invite(ctx.user().org_id, id)) {
                 throw not_found("That invitation was not found.");
               }
               spdlog::info("staff: user {} revoked invitation {}", ctx.user().user_id, id);
               return Reply::json(kOk);
             });
}

}  // namespace

void register_routes(Router& router, Database& db, const AccessControl& access,
                     const Clock& clock) {
  // One Services instance, captured by every handler through the shared_ptr.
  const auto s = std::make_shared<Services>(db, clock);
  add_record_routes(router, s, access, clock);
  add_availability_routes(router, s, access);
  add_pay_rate_routes(router, s, access, clock);
  add_login_routes(router, s, access);
}

}  // namespace tandor::staff
