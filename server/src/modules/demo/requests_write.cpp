/*
 * Replays the planned swaps, time-off requests and claims through the requests services, one
 * request after another, and counts those whose steps all went through. Each request's steps run
 * inside replay, which turns an ApiError into a debug log line and a false result, so one refused
 * request never stops the rest. write_requests runs all swaps first, then all time-off requests,
 * then all claims.
 */
#include "modules/demo/requests_write.hpp"

#include <spdlog/spdlog.h>

#include "http/api_error.hpp"
#include "modules/requests/claims.hpp"
#include "modules/requests/swaps.hpp"
#include "modules/requests/time_off.hpp"

namespace tandor::demo {

namespace {

// Runs one request's steps; a refusal skips the request. Refusals are thrown
// before the service writes anything, so the transaction stays usable.
template <class Steps>
bool replay(const char* kind, Steps steps) {
  try {
    steps();
    return true;
  } catch (const ApiError& e) {
    // Only ApiError is caught; any other exception leaves replay and ends the whole write_requests
    // call.
    spdlog::debug("seed-demo: a planned {} was skipped: {}", kind, e.what());
    return false;
  }
}

bool swap(soci::session& sql, const std::string& org, const AuditActor& owner, const PlannedSwap& p) {
  return replay("swap", [&] {
    const auto id =
        requests::request_swap(sql, org, p.requester_id, p.shift_id, p.target_id, p.note, p.asked_at);
    // Every outcome except pending and rejected passes through the colleague's acceptance:
    // approved runs request, accept at answered_at, approve at decided_at; accepted_by_staff stops
    // after the accept; rejected goes straight from request to the owner's reject.
    if (p.outcome == "pending") return;
    if (p.outcome != "rejected") requests::accept_swap(sql, org, p.target_id, id, p.answered_at);
    if (p.outcome == "approved") requests::approve_swap(sql, org, id, owner, p.decided_at);
    if (p.outcome == "rejected") requests::reject_swap(sql, org, id, owner, p.decided_at);
  });
}

bool time_off(soci::session& sql, const std::string& org, const AuditActor& owner,
              const PlannedTimeOff& p) {
  return replay("time-off request", [&] {
    const auto id = requests::request_time_off(sql, org, p.staff_id, p.kind, p.start_date,
                                               p.end_date, p.reason, p.asked_at);
    // Any outcome other than approved or declined, such as pending, leaves the request as asked.
    if (p.outcome == "approved") {
      requests::approve_time_off(sql, org, id, p.manager_note, owner, p.decided_at);
    } else if (p.outcome == "declined") {
      requests::decline_time_off(sql, org, id, p.manager_note, owner, p.decided_at);
    }
  });
}

bool claim(soci::session& sql, const std::string& org, const AuditActor& owner, const PlannedClaim& p) {
  return replay("claim", [&] {
    const auto id = requests::create_claim(sql, org, p.staff_id, p.shift_id, p.note, p.asked_at);
    // Claims not marked declined stay pending after creation.
    if (p.declined) requests::decline_claim(sql, org, id, owner, p.decided_at);
  });
}

}  // namespace

RequestCounts write_requests(soci::session& sql, const std::string& org_id,
                             const std::string& owner_id, const std::string& owner_name,
                             const DemoRequests& requests) {
  const AuditActor owner{owner_id, owner_name};
  RequestCounts counts;
  // A request adds one to its count only when replay returned true.
  for (const auto& p : requests.swaps) counts.swaps += swap(sql, org_id, owner, p) ? 1 : 0;
  for (const auto& p : requests.time_off) counts.time_off += time_off(sql, org_id, owner, p) ? 1 : 0;
  for (const auto& p : requests.claims) counts.claims += claim(sql, org_id, owner, p) ? 1 : 0;
  return counts;
}

}  // namespace tandor::demo
