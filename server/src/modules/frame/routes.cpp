/*
 * Registers the app frame's HTTP endpoints: reading and setting the organisation's default time
 * zone and clients feature switch, an onboarding checklist, and an open check of whether a desktop
 * build is older than the configured minimum. Every settings and onboarding handler takes the
 * organisation from the signed-in user, not from the request, and passes it to the repository. The
 * repository and access control are captured by reference, so both must outlive the router.
 */
#include "modules/frame/routes.hpp"

#include <date/tz.h>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "modules/frame/app_version.hpp"

namespace tandor::frame {

namespace {

using nlohmann::json;

// True when the date library finds the zone; locate_zone throws for an unknown name, and that
// throw is the only signal used.
bool is_known_zone(const std::string& name) {
  try {
    (void)date::locate_zone(name);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void register_routes(Router& router, const FrameRepository& repo, const AccessControl& access,
                     FrameSettings settings) {
  router.add("GET", "/api/settings/timezone", Access::org_user, [&repo](RequestContext& ctx) {
    return Reply::json(repo.timezone(ctx.user().org_id));
  });

  router.add("PUT", "/api/settings/timezone", Access::org_user,
             [&repo, &access](RequestContext& ctx) {
               const auto zone = required_text(ctx.json(), "timezone", 64);
               // Checking before the write means a refused name leaves the stored zone unchanged.
               if (!is_known_zone(zone)) {
                 throw bad_request("Time zone must be an IANA time zone name such as "
                                   "Europe/London.");
               }
               repo.set_timezone(ctx.user().org_id, zone);
               return Reply::json({{"timezone", zone}});
             });

  router.add("GET", "/api/settings/features", Access::org_user, [&repo](RequestContext& ctx) {
    return Reply::json({{"clients_enabled", repo.clients_enabled(ctx.user().org_id)}});
  });

  router.add("PUT", "/api/settings/features", Access::org_user,
             [&repo, &access](RequestContext& ctx) {
               const bool enabled = required_bool(ctx.json(), "clients_enabled");
               repo.set_clients_enabled(ctx.user().org_id, enabled);
               return Reply::json({{"clients_enabled", enabled}});
             });

  router.add("GET", "/api/onboarding/status", Access::org_user,
             [&repo, &access](RequestContext& ctx) {
               const auto& org = ctx.user().org_id;
               const auto f = repo.onboarding(org);
               // The permission-override flag comes from access control rather than the
               // repository, so this reply draws on both sources.
               return Reply::json({{"has_location", f.has_location},
                                   {"has_service_type", f.has_service_type},
                                   {"has_staff", f.has_staff},
                                   {"has_client", f.has_client},
                                   {"has_shift", f.has_shift},
                                   {"has_team_member", f.has_team_member},
                                   {"has_permission_override", access.has_override(org)}});
             });

  // Parsed once at registration. When the configured text does not parse, minimum stays empty and
  // no client is ever told to update.
  const auto minimum = parse_version(settings.min_desktop_version);
  router.add("GET", "/api/app-version", Access::open, [minimum, settings](RequestContext& ctx) {
    const auto platform = ctx.query_value("platform");
    const auto version_text = ctx.query_value("version");
    if (platform.empty()) throw bad_request("platform is required.");
    if (version_text.empty()) throw bad_request("version is required.");
    const auto version = parse_version(version_text);
    if (!version) throw bad_request("version must be a version number such as 1.1.6.");
    // Example: with a minimum of 1.1.6, desktop version 1.1.5 compares below it and gets
    // update_required true with min_version "1.1.6". Any other platform gets false and a null
    // min_version.
    const bool applies = platform == "desktop" && minimum.has_value();
    const bool required = applies && compare_versions(*version, *minimum) < 0;
    return Reply::json({{"update_required", required},
                        {"min_version", applies ? json(settings.min_desktop_version) : json()}});
  });
}

}  // namespace tandor::frame
