// The staff side's requests: open-shift claims, shift swaps and time off. The
// rules, audit entries and notifications are the requests module's; these
// handlers read the body, resolve `{org}` to the caller's staff record and
// answer the record as the office reads it.
#include <spdlog/spdlog.h>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "modules/requests/claims.hpp"
#include "modules/requests/records.hpp"
#include "modules/requests/swaps.hpp"
#include "modules/requests/time_off.hpp"
#include "modules/settings/mobile_settings.hpp"
#include "modules/staff_app/membership.hpp"
#include "modules/staff_app/staff_side_routes.hpp"

namespace tandor::staff_app {

namespace {

using nlohmann::json;

constexpr size_t kMaxIdChars = 64;
constexpr size_t kMaxNoteChars = 1000;
constexpr size_t kMaxDateChars = 10;

// An optional text member: absent, null and blank all read as none.
std::optional<std::string> optional_note(const json& body, const char* name) {
  // Empty text also reads as none: for "" and for "  \n", find_first_not_of returns npos, so both
  // give nullopt. A note of "ok " is kept as sent, trailing space included.
  auto text = optional_text(body, name, kMaxNoteChars);
  if (text && text->find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  return text;
}

}  // namespace

// Each handler captures db and clock by reference, so both must outlive the router. The handlers
// read and check the body and take the time before calling write_as_member, so a bad body fails
// before any database work starts.
void register_request_routes(Router& router, Database& db, const Clock& clock) {
  // Claims.
  router.add("POST", "/api/staff-app/orgs/{org}/claims", Access::staff_user,
             [&db, &clock](RequestContext& ctx) {
               const auto& b = ctx.json();
               const auto shift_id = required_text(b, "shift_id", kMaxIdChars);
               const auto note = optional_note(b, "note");
               const auto now = clock.now_ms();
               // write_as_member resolves `{org}` to the caller's OrgMember and returns whatever
               // the callback returns. The record is read in the same callback as the create, so
               // the reply shows the claim as it was just stored.
               auto reply = write_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
                 const auto id =
                     requests::create_claim(sql, me.org_id, me.staff_id, shift_id, note, now);
                 return requests::claim_record(sql, me.org_id, id);
               });
               // The id is read from the record that was returned. The log line is written only
               // after write_as_member has come back without throwing.
               spdlog::info("staff app: account {} claimed shift {} (claim {})",
                            ctx.staff_user().user_id, shift_id, reply["id"].get<std::string>());
               return Reply::json(reply, 201);
             });

  router.add("DELETE", "/api/staff-app/orgs/{org}/claims/{id}", Access::staff_user,
             [&db, &clock](RequestContext& ctx) {
               // The path id is passed through unchecked, together with the caller's own staff id,
               // so the requests module decides what may be withdrawn.
               const auto& id = ctx.params.at("id");
               const auto now = clock.now_ms();
               // The callback returns nothing, so nothing is read back and the reply is an empty
               // 204.
               write_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
                 requests::withdraw_claim(sql, me.org_id, me.staff_id, id, now);
               });
               spdlog::info("staff app: account {} withdrew claim {}", ctx.staff_user().user_id,
                            id);
               return Reply::no_content();
             });

  // Swaps.
  router.add(
      "GET", "/api/staff-app/orgs/{org}/swap-requests", Access::staff_user,
      [&db](RequestContext& ctx) {
        return Reply::json(read_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
          // The filter is built from the caller's staff id in its middle member, with the other
          // two members left empty.
          return requests::swap_records(sql, me.org_id, {"", me.staff_id, ""});
        }));
      });

  router.add("POST", "/api/staff-app/orgs/{org}/swap-requests", Access::staff_user,
             [&db, &clock](RequestContext& ctx) {
               const auto& b = ctx.json();
               const auto shift_id = required_text(b, "shift_id", kMaxIdChars);
               auto target = optional_text(b, "target_staff_id", kMaxIdChars);
               // An empty target_staff_id is treated like an absent one, so the swap is requested
               // with no target. Unlike a note, a target made only of spaces is kept.
               if (target && target->empty()) target.reset();
               const auto note = optional_note(b, "note");
               const auto now = clock.now_ms();
               auto reply = write_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
                 const auto id = requests::request_swap(sql, me.org_id, me.staff_id, shift_id,
                                                        target, note, now);
                 return requests::swap_record(sql, me.org_id, id);
               });
               spdlog::info("staff app: account {} asked to swap shift {} (swap {})",
                            ctx.staff_user().user_id, shift_id, reply["id"].get<std::string>());
               return Reply::json(reply, 201);
             });

  using Answer =
      void (*)(soci::session&, const std::string&, const std::string&, const std::string&, EpochMs);
  // act and what are captured by value. The answer lambda's parameters end when it returns, but
  // the route handler runs later. Any function with the Answer signature (session, org, staff, id,
  // time) can be plugged in.
  const auto answer = [&router, &db, &clock](const char* path, Answer act, const char* what) {
    router.add("POST", path, Access::staff_user, [&db, &clock, act, what](RequestContext& ctx) {
      const auto& id = ctx.params.at("id");
      const auto now = clock.now_ms();
      auto reply = write_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
        act(sql, me.org_id, me.staff_id, id, now);
        // The swap is read again after act has run, so the 200 reply carries the swap's state
        // after the accept or decline.
        return requests::swap_record(sql, me.org_id, id);
      });
      spdlog::info("staff app: account {} {} swap {}", ctx.staff_user().user_id, what, id);
      return Reply::json(reply);
    });
  };
  // Both paths share the handler above. Only the action and the word in the log line differ.
  answer("/api/staff-app/orgs/{org}/swap-requests/{id}/accept", requests::accept_swap, "accepted");
  answer("/api/staff-app/orgs/{org}/swap-requests/{id}/decline", requests::decline_swap,
         "declined");

  // Withdrawal is a DELETE with no body. Like the claim DELETE, it answers 204 with nothing read
  // back.
  router.add("DELETE", "/api/staff-app/orgs/{org}/swap-requests/{id}", Access::staff_user,
             [&db, &clock](RequestContext& ctx) {
               const auto& id = ctx.params.at("id");
               const auto now = clock.now_ms();
               write_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
                 requests::withdraw_swap(sql, me.org_id, me.staff_id, id, now);
               });
               spdlog::info("staff app: account {} withdrew swap {}", ctx.staff_user().user_id, id);
               return Reply::no_content();
             });

  // Time off.
  router.add(
      "GET", "/api/staff-app/orgs/{org}/time-off", Access::staff_user, [&db](RequestContext& ctx) {
        return Reply::json(read_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
          // The filter has the same shape as in the swap list: the caller's staff id in the middle
          // and the other two members empty.
          return requests::time_off_records(sql, me.org_id, {"", me.staff_id, ""});
        }));
      });

  router.add("POST", "/api/staff-app/orgs/{org}/time-off", Access::staff_user,
             [&db, &clock](RequestContext& ctx) {
               const auto& b = ctx.json();
               // Only presence and length are checked here. The kind and the two dates go to
               // request_time_off as text.
               const auto kind = required_text(b, "kind", 20);
               const auto start = required_text(b, "start_date", kMaxDateChars);
               const auto end = required_text(b, "end_date", kMaxDateChars);
               const auto reason = optional_note(b, "reason");
               const auto now = clock.now_ms();
               auto reply = write_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
                 // This check needs the organisation id, which exists only after membership is
                 // resolved. It runs before request_time_off, so nothing is written when the
                 // setting is off.
                 if (!settings::read_mobile_settings(sql, me.org_id).mobile_time_off_enabled) {
                   throw forbidden(
                       "Requesting time off from the app is switched off for this organisation.");
                 }
                 const auto id = requests::request_time_off(sql, me.org_id, me.staff_id, kind,
                                                            start, end, reason, now);
                 return requests::time_off_record(sql, me.org_id, id);
               });
               spdlog::info("staff app: account {} asked for time off (request {})",
                            ctx.staff_user().user_id, reply["id"].get<std::string>());
               return Reply::json(reply, 201);
             });

  router.add("DELETE", "/api/staff-app/orgs/{org}/time-off/{id}", Access::staff_user,
             [&db, &clock](RequestContext& ctx) {
               const auto& id = ctx.params.at("id");
               const auto now = clock.now_ms();
               write_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
                 requests::withdraw_time_off(sql, me.org_id, me.staff_id, id, now);
               });
               spdlog::info("staff app: account {} withdrew time off {}", ctx.staff_user().user_id,
                            id);
               return Reply::no_content();
             });
}

}  // namespace tandor::staff_app
