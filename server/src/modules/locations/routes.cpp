/*
 * Exposes listing, adding and saving locations for signed-in users of an organisation. Request
 * bodies pass through small readers that each validate one member and throw a bad request with a
 * user-facing sentence. apply merges whichever members are present into a Location, so the same
 * code serves a full create and a partial save. Each handler holds its own copy of the shared
 * repository pointer, which keeps the repository alive after register_routes returns.
 */
#include "modules/locations/routes.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <memory>

#include "http/api_error.hpp"
#include "http/field_labels.hpp"
#include "http/json_fields.hpp"
#include "modules/locations/repository.hpp"
#include "modules/locations/zones.hpp"
#include "util/text.hpp"

namespace tandor::locations {

namespace {

using nlohmann::json;

constexpr size_t kMaxAddressChars = 500;
constexpr size_t kMaxZoneChars = 64;

// Absent optionals are written as JSON null rather than left out, so clients always see every key.
json to_json(const Location& l) {
  return {{"id", l.id},
          {"name", l.name},
          {"address", l.address ? json(*l.address) : json()},
          {"timezone", l.timezone ? json(*l.timezone) : json()},
          {"latitude", l.latitude ? json(*l.latitude) : json()},
          {"longitude", l.longitude ? json(*l.longitude) : json()},
          {"active", l.active}};
}

std::optional<std::string> read_address(const json& body) {
  auto v = optional_text(body, "address", kMaxAddressChars);
  if (!v) return std::nullopt;
  // An address of only spaces trims to nothing and is stored as null.
  auto t = trim(*v);
  if (t.empty()) return std::nullopt;
  return t;
}

// A zone name or null (the organisation's zone applies); "" counts as null.
std::optional<std::string> read_zone(const json& body) {
  auto zone = optional_text(body, "timezone", kMaxZoneChars);
  if (!zone || zone->empty()) return std::nullopt;
  if (!is_known_zone(*zone)) {
    throw bad_request("Time zone must be an IANA time zone name such as Europe/London.");
  }
  return zone;
}

// A number of decimal degrees within ±limit, or null.
std::optional<double> read_degrees(const json& body, const char* name, double limit) {
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_number()) throw bad_request(fmt::format("{} must be a number or null.", field_label(name)));
  const double v = it->get<double>();
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(v >= -limit && v <= limit)) {
    throw bad_request(fmt::format("{} must be between {} and {}.", field_label(name), -limit, limit));
  }
  return v;
}

// Applies the members present in `body`; absent members leave l as it is.
void apply(const json& body, Location& l) {
  // Each reader runs only when its key is present. A latitude or longitude sent as null clears it.
  if (body.contains("name")) l.name = required_name(body, "name", kMaxNameChars);
  if (body.contains("address")) l.address = read_address(body);
  if (body.contains("timezone")) l.timezone = read_zone(body);
  if (body.contains("latitude")) l.latitude = read_degrees(body, "latitude", 90);
  if (body.contains("longitude")) l.longitude = read_degrees(body, "longitude", 180);
  if (body.contains("active")) l.active = required_bool(body, "active");
  // A geofence centre needs both coordinates; one alone would fence nothing.
  if (l.latitude.has_value() != l.longitude.has_value()) {
    // The check runs on the merged location. A save that sends only a null latitude for a location
    // holding both coordinates keeps its longitude and is refused.
    throw bad_request("Give both latitude and longitude, or neither.");
  }
}

}  // namespace

void register_routes(Router& router, Database& db, const AccessControl& access,
                     const Clock& clock) {
  auto repo = std::make_shared<LocationsRepository>(db);

  router.add("GET", "/api/locations", Access::org_user, [repo](RequestContext& ctx) {
    json out = json::array();
    for (const auto& l : repo->list(ctx.user().org_id)) out.push_back(to_json(l));
    return Reply::json(out);
  });

  router.add("POST", "/api/locations", Access::org_user,
             [repo, &access, &clock](RequestContext& ctx) {
               const auto& b = ctx.json();
               const auto& org = ctx.user().org_id;
               // A body may name an org_id, but only the caller's own; it is never used to choose
               // where the location goes.
               if (const auto claimed = optional_text(b, "org_id", 64);
                   claimed && *claimed != org) {
                 throw forbidden("You can only add locations to your own organisation.");
               }
               Location l;
               // The name is required on create; apply reads it again along with the other
               // members.
               l.name = required_name(b, "name", kMaxNameChars);
               apply(b, l);
               const auto created = repo->create(org, std::move(l), clock.now_ms());
               spdlog::info("locations: user {} added location {}", ctx.user().user_id,
                            created.id);
               return Reply::json(to_json(created), 201);
             });

  router.add("PUT", "/api/locations/{id}", Access::org_user, [repo, &access](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto& org = ctx.user().org_id;
    const auto& id = ctx.params.at("id");
    // Loading first gives the merge the stored values of the members the body leaves out.
    auto l = repo->find(org, id);
    if (!l) throw not_found("That location was not found.");
    if (const auto body_id = optional_text(b, "id", 64); body_id && *body_id != id) {
      throw bad_request("id must be the id of the location being saved.");
    }
    apply(b, *l);
    // A false result here means the location vanished between the find and the update.
    if (!repo->update(org, *l)) throw not_found("That location was not found.");
    spdlog::info("locations: user {} saved location {}", ctx.user().user_id, id);
    return Reply::json(to_json(*l));
  });
}

}  // namespace tandor::locations
