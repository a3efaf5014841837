/*
 * Applies a shift edit to one shift and, for a series-wide scope, to the later occurrences that
 * scope_targets returns, all on the caller's session. Existence, status, the cut-off, the details
 * and the segments are checked before anything is written. Each target is then rebuilt from its
 * old row. It is written and audited only when its audit JSON or its split differs. The times of
 * the other targets come from three numbers computed once from the acted-on shift: a day shift,
 * its new local start minute and its new local length. A series-wide edit ends by updating the
 * series template and then re-keying the occurrences that moved.
 */
#include "modules/scheduling/shift_update.hpp"

#include <map>

#include "http/api_error.hpp"
#include "modules/scheduling/cutoffs.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/scheduling/scope.hpp"
#include "modules/scheduling/series_template.hpp"
#include "modules/scheduling/shift_input.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "modules/scheduling/shift_update_segments.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "time/instant.hpp"
#include "time/zoned.hpp"

namespace tandor::scheduling {

namespace {

// The comparison depends on order and looks only at service type and the two instants. Any other
// Segment member, such as the empty first field that place_segments fills, is ignored, so a
// re-laid split with the same times counts as unchanged.
bool same_segments(const std::vector<Segment>& a, const std::vector<Segment>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].service_type_id != b[i].service_type_id || a[i].start_at != b[i].start_at ||
        a[i].end_at != b[i].end_at) {
      return false;
    }
  }
  return true;
}

// Builds the audit form of a split: each part's service type and its instants run through
// format_instant, in list order.
nlohmann::json segments_json(const std::vector<Segment>& segments) {
  auto list = nlohmann::json::array();
  for (const auto& s : segments) {
    list.push_back({{"service_type_id", s.service_type_id},
                    {"start_at", format_instant(s.start_at)},
                    {"end_at", format_instant(s.end_at)}});
  }
  return list;
}

}  // namespace

ShiftChangeCount update_shift_in_scope(soci::session& sql, const std::string& org_id,
                                       const std::string& shift_id, const nlohmann::json& body,
                                       const AuditActor& actor, EpochMs now) {
  // Times and scope are parsed before any lookup, so malformed input fails before the shift is
  // read. this_only is passed to read_scope as the default scope.
  const auto [start, end] = read_shift_times(body);
  const auto scope = read_scope(body, Scope::this_only);

  const auto acted = find_shift(sql, org_id, shift_id);
  if (!acted) throw not_found("That shift was not found.");
  if (acted->status == kCancelled) throw conflict("A cancelled shift can't be edited.");
  if (acted->status == kCompleted) throw conflict("A completed shift can't be edited.");
  const auto policy = settings::read_shift_policy(sql, org_id);
  // The cut-off is checked against the acted-on shift's current start, not its new one. Other
  // targets are checked inside the loop, where they are skipped instead of rejected.
  require_outside_cutoff(Gate::edit, policy.edit_cutoff_minutes, acted->start_at, now);

  const auto details = read_shift_details(sql, org_id, body);
  // The segments are validated against the new start and end. When read_shift_segments yields no
  // value, stored splits are kept and are only moved with their shift.
  const auto sent_segments = read_shift_segments(sql, org_id, body, start, end);

  // Caches shift_zone per location id, including nullopt, so each zone is looked up once per
  // request. Returned references stay valid because inserting into a std::map leaves existing
  // entries in place.
  std::map<std::optional<std::string>, std::string> zones;
  const auto zone_of = [&](const std::optional<std::string>& location) -> const std::string& {
    auto it = zones.find(location);
    if (it == zones.end()) it = zones.emplace(location, shift_zone(sql, org_id, location)).first;
    return it->second;
  };

  // A series scope on a shift that has no series_id falls back to editing only that shift.
  const bool series_wide = scope != Scope::this_only && acted->series_id.has_value();
  const bool time_changed = start != acted->start_at || end != acted->end_at;
  const std::string new_zone = zone_of(details.location_id);
  const auto new_start = instant_to_wall(new_zone, start);
  const int local_span = wall_minutes_between(new_zone, start, end);
  // Counts the calendar days the acted-on shift moved, comparing its new local date in the new
  // zone with its old local date in its old zone. Example: old start 2 March 22:00 and new start 3
  // March 01:00 give day_shift 1.
  const int day_shift =
      static_cast<int>((new_start.day - instant_to_wall(zone_of(acted->location_id), acted->start_at).day).count());
  // The 24-hour limit is applied only when series times are being rewritten.
  if (series_wide && time_changed && local_span > 24 * 60) {
    throw bad_request("A shift of a series can last at most 24 hours.");
  }

  std::optional<std::vector<SegmentPart>> sent_pattern;
  // The pattern is taken relative to the acted-on shift's new start, so every other target gets
  // the same offsets from its own new start.
  if (sent_segments) sent_pattern = segment_pattern(*sent_segments, new_zone, start);

  // The loop treats targets[0] as the acted-on shift. The scope is narrowed to this_only unless
  // series_wide holds.
  const auto targets = scope_targets(sql, *acted, series_wide ? scope : Scope::this_only, now);
  ShiftChangeCount count;
  std::vector<Rekey> rekeys;
  std::vector<Segment> acted_segments;
  for (size_t i = 0; i < targets.size(); ++i) {
    const Shift& before = targets[i];
    const bool is_acted = i == 0;
    // The acted-on shift already passed require_outside_cutoff. Later targets inside their window
    // are counted as skipped and left untouched.
    if (!is_acted && inside_cutoff(policy.edit_cutoff_minutes, before.start_at, now)) {
      ++count.skipped;
      continue;
    }
    Shift after = before;
    after.client_id = details.client_id;
    after.service_type_id = details.service_type_id;
    after.location_id = details.location_id;
    after.notes = details.notes;
    after.break_minutes = details.break_minutes;
    if (is_acted) {
      after.start_at = start;
      after.end_at = end;
    } else if (time_changed) {
      // Each other target keeps its own old local date, read in its old zone, moved by day_shift.
      // It takes the acted-on shift's new local start and length in the new zone. When the times
      // did not change, other targets keep their instants even if the location, and so the zone,
      // changed.
      const auto own = instant_to_wall(zone_of(before.location_id), before.start_at);
      const auto day = own.day + date::days(day_shift);
      after.start_at = wall_instant(new_zone, day, new_start.minute_of_day);
      after.end_at = wall_instant(new_zone, day, new_start.minute_of_day + local_span);
      // A wall-clock end that lands at or before the start, as can happen around a daylight-saving
      // change, falls back to the acted-on shift's elapsed length.
      if (after.end_at <= after.start_at) after.end_at = after.start_at + (end - start);
    }
    const bool moved = after.start_at != before.start_at || after.end_at != before.end_at;

    // The stored split is always read, because both the comparison and the audit entry need it.
    const auto old_segments = shift_segments(sql, org_id, before.id);
    std::optional<std::vector<Segment>> new_segments;
    // When segments were sent, the acted-on shift takes them exactly as sent and the others get
    // the pattern laid on their new times. When none were sent, an existing split is re-laid only
    // if the shift moved. Otherwise new_segments stays empty and the stored split is not touched.
    if (sent_segments) {
      new_segments = is_acted ? *sent_segments
                              : place_segments(*sent_pattern, new_zone, after.start_at, after.end_at);
    } else if (moved && !old_segments.empty()) {
      new_segments =
          place_segments(segment_pattern(old_segments, zone_of(before.location_id), before.start_at),
                         new_zone, after.start_at, after.end_at);
    }
    const bool segments_changed = new_segments && !same_segments(*new_segments, old_segments);
    // Keeps the acted-on shift's final split, whether new or old, for the template pattern below.
    if (is_acted) acted_segments = new_segments ? *new_segments : old_segments;

    auto old_json = shift_audit_json(before);
    auto new_json = shift_audit_json(after);
    // A target with unchanged audit JSON and an unchanged split gets no write, no audit entry and
    // no count.
    if (old_json == new_json && !segments_changed) continue;
    // updated_at is set only on rows that are actually written.
    after.updated_at = now;
    update_shift(sql, after);
    if (segments_changed) {
      replace_segments(sql, org_id, after.id, *new_segments);
      // Segment lists are added to the audit entry only when the split changed.
      old_json["segments"] = segments_json(old_segments);
      new_json["segments"] = segments_json(*new_segments);
    }
    record_audit(sql, {org_id, actor, "updated", "shifts", after.id, old_json, new_json}, now);
    ++count.changed;
    // Only occurrences whose start moved need re-keying; each record holds the old
    // occurrence_start and the new start.
    if (series_wide && after.start_at != before.start_at) {
      rekeys.push_back({after.id, before.occurrence_start, after.start_at});
    }
  }

  if (series_wide) {
    TemplateChange change{details, new_zone, std::nullopt, std::nullopt};
    if (time_changed) change.times = TemplateTimes{day_shift, new_start.minute_of_day, local_span};
    // The template's split is rewritten when segments were sent, where an empty list gives an
    // empty pattern, or when the times changed and the acted-on shift has a split. The pattern is
    // read from that shift's final segments at its new start.
    if (sent_segments || (time_changed && !acted_segments.empty())) {
      change.segments = segment_pattern(acted_segments, new_zone, start);
    }
    update_series_template(sql, org_id, *acted->series_id, change, now);
    // Re-keying runs after the template update, using only the occurrences that were written with
    // a new start.
    rekey_occurrences(sql, org_id, *acted->series_id, rekeys);
  }
  return count;
}

}  // namespace tandor::scheduling
