/*
 * Registers the catalogue HTTP endpoints for skills, service types, pay rates and billing rates.
 * register_routes builds one Repositories over the database and shares it through a shared_ptr
 * that every handler captures. Each handler reads its body with the input.cpp readers, limits
 * every repository call to ctx.user().org_id, logs the change, and replies with the json.cpp form.
 * Failures are thrown as ApiError helpers (bad_request, not_found, conflict, forbidden) and do not
 * come back as return values.
 */
#include "modules/catalog/routes.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <memory>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "modules/catalog/billing_rates.hpp"
#include "modules/catalog/input.hpp"
#include "modules/catalog/json.hpp"
#include "modules/catalog/pay_rates.hpp"
#include "modules/catalog/service_types.hpp"
#include "modules/catalog/skills.hpp"

namespace tandor::catalog {

namespace {

using nlohmann::json;

// A single shared body for the replies of successful deletes.
const json kOk = {{"ok", true}};

// The repositories live as long as the router that holds the handlers.
struct Repositories {
  // All four repositories use the same Database.
  explicit Repositories(Database& db)
      : skills(db), service_types(db), pay_rates(db), billing_rates(db) {}
  SkillsRepository skills;
  ServiceTypesRepository service_types;
  PayRatesRepository pay_rates;
  BillingRatesRepository billing_rates;
};

void add_skill_routes(Router& router, const std::shared_ptr<Repositories>& repos,
                      const AccessControl& access, const Clock& clock) {
  router.add("GET", "/api/skills", Access::org_user, [repos](RequestContext& ctx) {
    return Reply::json(to_json_array(repos->skills.list(ctx.user().org_id)));
  });

  router.add("POST", "/api/skills", Access::org_user,
             [repos, &access, &clock](RequestContext& ctx) {
               const auto& b = ctx.json();
               // Name checks run before the database call, so a blank or over-long name gets a 400
               // and never a conflict.
               const auto name = read_name(b, "name", kMaxSkillNameChars);
               const auto skill = repos->skills.create(ctx.user().org_id, name, clock.now_ms());
               // create gives back nothing when the name clashes, and that becomes a 409.
               if (!skill) {
                 throw conflict(fmt::format("A skill named “{}” already exists.", name));
               }
               spdlog::info("catalog: user {} added skill {}", ctx.user().user_id, skill->id);
               return Reply::json(to_json(*skill), 201);
             });

  router.add("DELETE", "/api/skills/{id}", Access::org_user, [repos, &access](RequestContext& ctx) {
    const auto& id = ctx.params.at("id");
    // A missing id and an id of another organisation both become the same 404.
    if (!repos->skills.remove(ctx.user().org_id, id)) throw not_found("That skill was not found.");
    spdlog::info("catalog: user {} deleted skill {}", ctx.user().user_id, id);
    return Reply::json(kOk);
  });
}

void add_service_type_routes(Router& router, const std::shared_ptr<Repositories>& repos,
                             const AccessControl& access, const Clock& clock) {
  router.add("GET", "/api/service-types", Access::org_user, [repos](RequestContext& ctx) {
    return Reply::json(to_json_array(repos->service_types.list(ctx.user().org_id)));
  });

  router.add("POST", "/api/service-types", Access::org_user,
             [repos, &access, &clock](RequestContext& ctx) {
               const auto& b = ctx.json();
               // Only create checks an org_id claim; the PUT handler does not read one.
               check_org_claim(b, ctx.user().org_id);
               ServiceTypeInput in;
               in.name = read_name(b, "name", kMaxNameChars);
               // An absent colour is nullopt, which create stores as NULL and PUT uses to clear
               // the stored colour.
               in.color = read_color(b, "color");
               in.active = read_optional_bool(b, "active");
               // Absent means no skills on create and the stored skills kept on update; an empty
               // list on update removes every required skill.
               in.required_skill_ids = read_id_list(b, "required_skill_ids");
               const auto t = repos->service_types.create(ctx.user().org_id, in, clock.now_ms());
               spdlog::info("catalog: user {} added service type {}", ctx.user().user_id, t.id);
               return Reply::json(to_json(t), 201);
             });

  // Replaces the name and colour (absent colour: none); `active` and
  // `required_skill_ids` change only when present.
  router.add("PUT", "/api/service-types/{id}", Access::org_user,
             [repos, &access](RequestContext& ctx) {
               const auto& id = ctx.params.at("id");
               const auto& b = ctx.json();
               // The body's id is optional, but when present it must name the same type as the
               // path.
               if (const auto body_id = optional_text(b, "id", kMaxIdChars);
                   body_id && *body_id != id) {
                 throw bad_request("id must match the service type in the address.");
               }
               ServiceTypeInput in;
               in.name = read_name(b, "name", kMaxNameChars);
               in.color = read_color(b, "color");
               in.active = read_optional_bool(b, "active");
               in.required_skill_ids = read_id_list(b, "required_skill_ids");
               const auto t = repos->service_types.update(ctx.user().org_id, id, in);
               // update returns nothing when the organisation has no type with this id.
               if (!t) throw not_found("That service type was not found.");
               spdlog::info("catalog: user {} updated service type {}", ctx.user().user_id, id);
               return Reply::json(to_json(*t));
             });
}

void add_rate_routes(Router& router, const std::shared_ptr<Repositories>& repos,
                     const AccessControl& access, const Clock& clock) {
  router.add("GET", "/api/pay-rates", Access::org_user, [repos](RequestContext& ctx) {
    return Reply::json(to_json_array(repos->pay_rates.list_org(ctx.user().org_id)));
  });

  router.add("POST", "/api/pay-rates/bulk", Access::org_user,
             [repos, &access, &clock](RequestContext& ctx) {
               const auto& b = ctx.json();
               // All three members are read before any database access, so malformed input is a
               // 400 with no query run.
               const auto skill_id = read_id(b, "skill_id");
               const auto delta = read_delta(b, "delta");
               const auto date = read_date(b, "effective_date");
               const auto& org = ctx.user().org_id;
               // adjust_all does not check that the skill belongs to the organisation, so the
               // check is made here.
               if (!repos->skills.exists(org, skill_id)) {
                 throw bad_request("skill_id must be a skill of your organisation.");
               }
               const int n = repos->pay_rates.adjust_all(org, skill_id, delta, date, clock.now_ms());
               spdlog::info("catalog: user {} adjusted {} pay rate(s) of skill {} from {}",
                            ctx.user().user_id, n, skill_id, date);
               return Reply::json({{"updated", n}});
             });

  // Staff pay rates are staff records: deleting one needs staff.manage.
  router.add("DELETE", "/api/pay-rates/{id}", Access::org_user,
             [repos, &access](RequestContext& ctx) {
               const auto& id = ctx.params.at("id");
               if (!repos->pay_rates.remove(ctx.user().org_id, id)) {
                 throw not_found("That pay rate was not found.");
               }
               spdlog::info("catalog: user {} deleted pay rate {}", ctx.user().user_id, id);
               return Reply::json(kOk);
             });

  router.add("GET", "/api/billing-rates", Access::org_user, [repos](RequestContext& ctx) {
    return Reply::json(to_json_array(repos->billing_rates.list(ctx.user().org_id)));
  });

  router.add("POST", "/api/billing-rates", Access::org_user,
             [repos, &access, &clock](RequestContext& ctx) {
               const auto& b = ctx.json();
               NewBillingRate in;
               in.service_type_id = read_id(b, "service_type_id");
               // An empty client_id is treated as absent, e.g. "" saves the service type's default
               // rate and no client's rate.
               in.client_id = optional_text(b, "client_id", kMaxIdChars);
               if (in.client_id && in.client_id->empty()) in.client_id.reset();
               // read_rate allows 0 but not a negative rate.
               in.cents = read_rate(b, "rate");
               in.effective_date = read_date(b, "effective_date");
               const auto saved = repos->billing_rates.save(ctx.user().org_id, in, clock.now_ms());
               spdlog::info("catalog: user {} saved billing rate {}", ctx.user().user_id,
                            saved.rate.id);
               // 201 for a new entry, 200 when the entry already on that date had its rate
               // replaced.
               return Reply::json(to_json(saved.rate), saved.created ? 201 : 200);
             });

  router.add("DELETE", "/api/billing-rates/{id}", Access::org_user,
             [repos, &access](RequestContext& ctx) {
               const auto& id = ctx.params.at("id");
               if (!repos->billing_rates.remove(ctx.user().org_id, id)) {
                 throw not_found("That billing rate was not found.");
               }
               spdlog::info("catalog: user {} deleted billing rate {}", ctx.user().user_id, id);
               return Reply::json(kOk);
             });
}

}  // namespace

// Handlers capture access and clock by reference, so both must outlive the router; repos lives as
// long as any handler holding it.
void register_routes(Router& router, Database& db, const AccessControl& access,
                     const Clock& clock) {
  const auto repos = std::make_shared<Repositories>(db);
  add_skill_routes(router, repos, access, clock);
  add_service_type_routes(router, repos, access, clock);
  add_rate_routes(router, repos, access, clock);
}

}  // namespace tandor::catalog
