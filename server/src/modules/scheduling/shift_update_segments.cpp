/*
 * Converts a shift's split into offset patterns from its start and lays them back onto new shift
 * times, or onto the series template's minute-of-day form. place_segments first tries the
 * wall-clock offsets. When that result fails segment_cover_problem, it lays the elapsed offsets
 * instead. Both attempts go through lay, which pins the first part to the shift's start and
 * stretches the last part to its end.
 */
#include "modules/scheduling/shift_update_segments.hpp"

#include "modules/scheduling/references.hpp"

namespace tandor::scheduling {

namespace {

// Parts laid from boundary instants; parts from the end on are dropped and
// the last one is stretched or cut to the end.
std::vector<Segment> lay(const std::vector<SegmentPart>& pattern, const std::vector<EpochMs>& starts,
                         EpochMs start, EpochMs end) {
  // Each part ends where the next begins. The first part whose start is at or past the end stops
  // the loop, so the last part kept runs to the end. Only start instants are used, and the
  // pattern's end fields are not read. A start at or after the end gives an empty result.
  std::vector<Segment> out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const EpochMs from = i == 0 ? start : starts[i];
    if (from >= end) break;
    if (!out.empty()) out.back().end_at = from;
    out.push_back({"", pattern[i].service_type_id, from, end});
  }
  return out;
}

// Returns true when segment_cover_problem finds nothing wrong with the laid spans over [start,
// end).
bool covers(const std::vector<Segment>& segs, EpochMs start, EpochMs end) {
  std::vector<Span> spans;
  spans.reserve(segs.size());
  for (const auto& s : segs) spans.push_back({s.start_at, s.end_at});
  return !segment_cover_problem(start, end, spans);
}

}  // namespace

EpochMs wall_instant(const std::string& zone, date::local_days day, long long minutes) {
  // Floor division, so negative minutes borrow whole days. Example: -30 gives days -1 and minute
  // 1410 of the previous day, and 1500 gives days 1 and minute 60.
  const auto days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
  return wall_to_instant(zone, day + date::days(days), static_cast<int>(minutes - days * 1440));
}

int wall_minutes_between(const std::string& zone, EpochMs from, EpochMs to) {
  const auto a = instant_to_wall(zone, from);
  const auto b = instant_to_wall(zone, to);
  // Example: 23:00 to 01:00 the next day gives 1440 + 60 - 1380 = 120. Across a daylight-saving
  // change this differs from the elapsed minutes.
  return static_cast<int>((b.day - a.day).count() * 1440 + b.minute_of_day - a.minute_of_day);
}

std::vector<SegmentPart> segment_pattern(const std::vector<Segment>& segments,
                                         const std::string& zone, EpochMs start) {
  std::vector<SegmentPart> out;
  out.reserve(segments.size());
  for (const auto& s : segments) {
    // Each part records both its wall-clock minutes and its elapsed milliseconds from the start,
    // so place_segments can try either form.
    out.push_back({s.service_type_id, wall_minutes_between(zone, start, s.start_at),
                   wall_minutes_between(zone, start, s.end_at), s.start_at - start,
                   s.end_at - start});
  }
  return out;
}

std::vector<Segment> place_segments(const std::vector<SegmentPart>& pattern, const std::string& zone,
                                    EpochMs start, EpochMs end) {
  if (pattern.empty()) return {};
  // Wall offsets are added to the start's local minute of the day; wall_instant carries minutes
  // past midnight into later days.
  const auto local = instant_to_wall(zone, start);
  std::vector<EpochMs> starts;
  starts.reserve(pattern.size());
  for (const auto& p : pattern) {
    starts.push_back(wall_instant(zone, local.day, local.minute_of_day + p.start_minute));
  }
  auto placed = lay(pattern, starts, start, end);
  // Falls back to elapsed offsets when the wall-clock placement does not cover the shift.
  if (covers(placed, start, end)) return placed;
  starts.clear();
  for (const auto& p : pattern) starts.push_back(start + p.start_offset);
  return lay(pattern, starts, start, end);
}

std::vector<WallPart> wall_segments(const std::vector<SegmentPart>& pattern, int start_minute,
                                    int span_minutes) {
  // Wall-clock offsets that do not increase (a pattern read across a
  // daylight-saving change) give way to elapsed minutes.
  bool increasing = true;
  for (size_t i = 1; i < pattern.size(); ++i) {
    // A single non-increasing step switches every part to elapsed minutes, truncated from
    // milliseconds.
    if (pattern[i].start_minute <= pattern[i - 1].start_minute) increasing = false;
  }
  std::vector<WallPart> out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // The first part always begins at the span's start.
    const int from = i == 0                 ? 0
                     : increasing ? pattern[i].start_minute
                                  : static_cast<int>(pattern[i].start_offset / 60'000);
    if (from >= span_minutes) break;
    // Minutes wrap at midnight. Example: start_minute 1320 with a part at 180 gives 60. A span of
    // 480 makes the last part end at (1320 + 480) % 1440 = 360.
    if (!out.empty()) out.back().end_minute = (start_minute + from) % 1440;
    out.push_back({pattern[i].service_type_id, (start_minute + from) % 1440,
                   (start_minute + span_minutes) % 1440});
  }
  return out;
}

}  // namespace tandor::scheduling
