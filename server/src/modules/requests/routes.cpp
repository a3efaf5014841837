/*
 * Registers the HTTP routes for the office's request lists and for decisions on swaps, claims and
 * time off. List routes validate an optional status query and read the whole organisation's
 * records in a session. Decision routes run the module's decide function and then reread the
 * record in the same transaction, so the reply shows the state after the decision, and they log
 * one line once that transaction call returns. Time-off decisions also take an optional manager
 * note from the body.
 */
#include "modules/requests/routes.hpp"

#include <spdlog/spdlog.h>

#include "audit/audit_log.hpp"
#include "http/api_error.hpp"
#include "modules/requests/claims.hpp"
#include "modules/requests/records.hpp"
#include "modules/requests/swaps.hpp"
#include "modules/requests/time_off.hpp"

namespace tandor::requests {

namespace {

constexpr size_t kMaxNoteChars = 1000;

AuditActor actor_of(const RequestContext& ctx) { return {ctx.user().user_id, ctx.user().full_name}; }

// The optional ?status= of a list, checked against the record's words.
std::string status_filter(const RequestContext& ctx, std::initializer_list<const char*> words) {
  const auto status = ctx.query_value("status");
  // An empty or absent status means no status filter.
  if (status.empty()) return status;
  for (const char* w : words) {
    if (status == w) return status;
  }
  std::string list;
  for (const char* w : words) list += (list.empty() ? "" : ", ") + std::string(w);
  // An unknown word answers 400 listing the allowed ones, e.g. "status must be one of pending,
  // approved, declined, cancelled." for time off.
  throw bad_request("status must be one of " + list + ".");
}

// manager_note: absent, null or a text of at most kMaxNoteChars; the body
// itself may be missing.
std::optional<std::string> manager_note(const RequestContext& ctx) {
  // A missing or whitespace-only body is checked before ctx.json() is read, so it yields no note
  // instead of being parsed.
  if (ctx.body.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  const auto& body = ctx.json();
  const auto it = body.find("manager_note");
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw bad_request("Manager note must be a text.");
  const auto& text = it->get_ref<const std::string&>();
  if (text.size() > kMaxNoteChars) {
    throw bad_request("Manager note must be at most " + std::to_string(kMaxNoteChars) + " characters.");
  }
  return text;
}

}  // namespace

// The handlers keep references to db and clock, so both must outlive the router's use of these
// routes.
void register_routes(Router& router, Database& db, const Clock& clock) {
  router.add("GET", "/api/swap-requests", Access::org_user, [&db](RequestContext& ctx) {
    const auto status = status_filter(
        ctx, {"pending", "accepted_by_staff", "declined_by_staff", "approved", "rejected", "cancelled"});
    // Lists pass only the status filter, so every matching record of the user's organisation is
    // returned.
    return Reply::json(db.with_session(
        [&](soci::session& sql) { return swap_records(sql, ctx.user().org_id, {status, "", ""}); }));
  });

  router.add("GET", "/api/claims", Access::org_user, [&db](RequestContext& ctx) {
    const auto status = status_filter(ctx, {"pending", "approved", "declined", "cancelled", "expired"});
    return Reply::json(db.with_session(
        [&](soci::session& sql) { return claim_records(sql, ctx.user().org_id, {status, "", ""}); }));
  });

  router.add("GET", "/api/time-off", Access::org_user, [&db](RequestContext& ctx) {
    const auto status = status_filter(ctx, {"pending", "approved", "declined", "cancelled"});
    return Reply::json(db.with_session(
        [&](soci::session& sql) { return time_off_records(sql, ctx.user().org_id, {status, "", ""}); }));
  });

  // Decisions: each runs in one transaction with its audit entries and
  // notifications, and answers the record as it now stands.
  using Decide = void (*)(soci::session&, const std::string&, const std::string&, const AuditActor&, EpochMs);
  // Builds one POST route per path; decide must match Decide, and record rereads the changed
  // record by id inside the same transaction.
  const auto decision = [&router, &db, &clock](const char* path, Decide decide, const char* what,
                                               nlohmann::json (*record)(soci::session&, const std::string&,
                                                                        const std::string&)) {
    router.add("POST", path, Access::org_user, [&db, &clock, decide, what, record](RequestContext& ctx) {
      const auto& org = ctx.user().org_id;
      const auto& id = ctx.params.at("id");
      const auto now = clock.now_ms();
      auto reply = db.in_transaction([&](soci::session& sql) {
        decide(sql, org, id, actor_of(ctx), now);
        return record(sql, org, id);
      });
      // Logged only after in_transaction returns, so a refusal thrown by decide leaves no log
      // line.
      spdlog::info("requests: user {} {} {}", ctx.user().user_id, what, id);
      return Reply::json(reply);
    });
  };
  decision("/api/swap-requests/{id}/approve", approve_swap, "approved swap", swap_record);
  decision("/api/swap-requests/{id}/reject", reject_swap, "rejected swap", swap_record);
  decision("/api/claims/{id}/approve", approve_claim, "approved claim", claim_record);
  decision("/api/claims/{id}/decline", decline_claim, "declined claim", claim_record);

  router.add("POST", "/api/time-off/{id}/approve", Access::org_user, [&db, &clock](RequestContext& ctx) {
    // The note is validated before the transaction opens, so a bad note gives 400 before anything
    // is written.
    const auto note = manager_note(ctx);
    const auto& org = ctx.user().org_id;
    const auto& id = ctx.params.at("id");
    const auto now = clock.now_ms();
    auto reply = db.in_transaction([&](soci::session& sql) {
      auto conflicting = approve_time_off(sql, org, id, note, actor_of(ctx), now);
      auto record = time_off_record(sql, org, id);
      // The shifts reported by approve_time_off are added to the reply under conflicting_shifts,
      // and their count goes into the log line.
      record["conflicting_shifts"] = std::move(conflicting);
      return record;
    });
    spdlog::info("requests: user {} approved time off {} ({} shifts still held)", ctx.user().user_id, id,
                 reply["conflicting_shifts"].size());
    return Reply::json(reply);
  });

  router.add("POST", "/api/time-off/{id}/decline", Access::org_user, [&db, &clock](RequestContext& ctx) {
    const auto note = manager_note(ctx);
    const auto& org = ctx.user().org_id;
    const auto& id = ctx.params.at("id");
    const auto now = clock.now_ms();
    auto reply = db.in_transaction([&](soci::session& sql) {
      decline_time_off(sql, org, id, note, actor_of(ctx), now);
      return time_off_record(sql, org, id);
    });
    spdlog::info("requests: user {} declined time off {}", ctx.user().user_id, id);
    return Reply::json(reply);
  });
}

}  // namespace tandor::requests
