// GET /api/shifts/{id}/recommendations: the organisation's active staff ranked
// for one shift (rules in recommendations.hpp, reads in recommendation_loader).
#include "http/api_error.hpp"
#include "http/json_text.hpp"
#include "modules/scheduling/recommendation_loader.hpp"
#include "modules/scheduling/routes.hpp"
#include "modules/scheduling/shift_rows.hpp"

namespace tandor::scheduling {

void register_recommendation_routes(Router& router, const SchedulingDeps& deps) {
  auto& db = deps.db;

  router.add("GET", "/api/shifts/{id}/recommendations", Access::org_user, [&db](RequestContext& ctx) {
    auto body = db.with_session([&](soci::session& sql) {
      const auto shift = find_shift(sql, ctx.user().org_id, ctx.params.at("id"));
      if (!shift) throw not_found("That shift was not found.");
      return recommendations_json_text(load_recommendations(sql, *shift));
    });
    return json_text::reply(std::move(body));
  });
}

}  // namespace tandor::scheduling
