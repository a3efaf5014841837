// The office's missed-shift review and the running-late list:
// /api/no-shows…, /api/attendance/late.
#include <spdlog/spdlog.h>

#include "http/api_error.hpp"
#include "http/json_text.hpp"
#include "modules/attendance/lateness.hpp"
#include "modules/attendance/missed_shift_store.hpp"
#include "modules/attendance/missed_shifts.hpp"
#include "modules/attendance/routes.hpp"
#include "time/instant.hpp"
#include "util/text.hpp"

namespace tandor::attendance {

namespace {

using nlohmann::json;

// Counted in UTF-8 characters, not bytes.
constexpr size_t kMaxNoteChars = 1000;
// The summary's outcome counts cover reviews of the last 90 days.
constexpr EpochMs kSummaryWindowMs = 90LL * 24 * 3600 * 1000;

// A missing or empty parameter means no bound; a malformed one is a 400.
std::optional<EpochMs> read_instant(const RequestContext& ctx, const char* name) {
  const auto it = ctx.query.find(name);
  if (it == ctx.query.end() || it->second.empty()) return std::nullopt;
  const auto at = parse_instant(it->second);
  if (!at) throw bad_request(std::string(name) + " must be an ISO-8601 instant in UTC.");
  return at;
}

// An empty or "all" resolution leaves the filter open. A range whose to equals its from is
// refused, so a range must have some length.
FlagFilter read_filter(const RequestContext& ctx) {
  FlagFilter f;
  const auto word = ctx.query_value("resolution");
  if (!word.empty() && word != "all") {
    if (word != kPending && !is_outcome(word)) {
      throw bad_request("resolution must be pending, unexcused, excused, worked or all.");
    }
    f.resolution = word;
  }
  f.from = read_instant(ctx, "from");
  f.to = read_instant(ctx, "to");
  if (f.from && f.to && *f.to <= *f.from) throw bad_request("to must be after from.");
  return f;
}

// Only the type is checked here; the word itself is passed to resolve_missed_shift as it stands.
std::string read_outcome(const json& body) {
  const auto it = body.find("resolution");
  if (it == body.end() || !it->is_string()) {
    throw bad_request("resolution must be unexcused, excused or worked.");
  }
  return it->get<std::string>();
}

// The reviewer's note: trimmed, and none when blank.
std::optional<std::string> read_note(const json& body) {
  // Trimming comes before the length check, so surrounding whitespace does not count and a note of
  // only spaces becomes no note. JSON null also clears the note.
  const auto it = body.find("note");
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw bad_request("note must be a text.");
  auto note = trim(it->get_ref<const std::string&>());
  if (utf8_length(note) > kMaxNoteChars) throw bad_request("note must be at most 1000 characters.");
  if (note.find('\0') != std::string::npos) throw bad_request("note must not contain NUL characters.");
  if (note.empty()) return std::nullopt;
  return note;
}

}  // namespace

void register_missed_shift_routes(Router& router, Database& db, const Clock& clock) {
  router.add("GET", "/api/no-shows", Access::org_user, [&db](RequestContext& ctx) {
    const auto filter = read_filter(ctx);
    return json_text::reply(db.with_session(
        [&](soci::session& sql) { return missed_shifts_json(sql, ctx.user().org_id, filter); }));
  });

  // Outcomes are counted from 90 days before the request's time.
  router.add("GET", "/api/no-shows/summary", Access::org_user, [&db, &clock](RequestContext& ctx) {
    const auto c = db.with_session([&](soci::session& sql) {
      return flag_counts(sql, ctx.user().org_id, clock.now_ms() - kSummaryWindowMs);
    });
    return Reply::json({{"pending", c.pending},
                        {"unexcused", c.unexcused},
                        {"excused", c.excused},
                        {"worked", c.worked}});
  });

  router.add("GET", "/api/attendance/late", Access::org_user, [&db, &clock](RequestContext& ctx) {
    return json_text::reply(db.with_session([&](soci::session& sql) {
      return late_arrivals_json(sql, ctx.user().org_id, clock.now_ms());
    }));
  });

  // The body is fully validated before resolve_missed_shift opens any transaction. The log line is
  // written only after it succeeds, so refused calls leave no entry.
  router.add("POST", "/api/no-shows/{id}/resolve", Access::org_user,
             [&db, &clock](RequestContext& ctx) {
               const auto& who = ctx.user();
               const auto& id = ctx.params.at("id");
               const auto& body = ctx.json();
               const auto outcome = read_outcome(body);
               const auto note = read_note(body);
               auto row = resolve_missed_shift(db, who, id, outcome, note, clock.now_ms());
               spdlog::info("attendance: user {} reviewed missed shift {} as {}", who.user_id, id,
                            outcome);
               return json_text::reply(std::move(row));
             });

  // Refusals from remove_missed_shift propagate as errors, so "ok" is returned only after the
  // removal.
  router.add("DELETE", "/api/no-shows/{id}", Access::org_user, [&db, &clock](RequestContext& ctx) {
    const auto& who = ctx.user();
    const auto& id = ctx.params.at("id");
    remove_missed_shift(db, who, id, clock.now_ms());
    spdlog::info("attendance: user {} removed missed shift {}", who.user_id, id);
    return Reply::json({{"ok", true}});
  });
}

}  // namespace tandor::attendance
