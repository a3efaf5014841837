// Moving a split with its shift. A split is kept as a pattern of offsets from
// the shift's start, both as wall-clock minutes (so parts keep their local
// times across a daylight-saving change) and as elapsed time (the fallback
// when a wall-clock placement would not cover the shift, e.g. a boundary that
// falls in a skipped hour).
#pragma once

#include <string>
#include <vector>

#include "modules/scheduling/model.hpp"
#include "time/zoned.hpp"

namespace tandor::scheduling {

struct SegmentPart {
  std::string service_type_id;
  int start_minute = 0;  // wall-clock minutes from the shift's local start
  int end_minute = 0;
  EpochMs start_offset = 0;  // elapsed ms from the shift's start
  EpochMs end_offset = 0;
};

// The pattern of `segments` of a shift starting at `start`, read in `zone`.
std::vector<SegmentPart> segment_pattern(const std::vector<Segment>& segments,
                                         const std::string& zone, EpochMs start);

// The pattern laid on [start, end) in `zone`. Parts starting at or after the
// end are dropped and the last part ends with the shift, so the result always
// covers the shift; an empty pattern gives no segments.
std::vector<Segment> place_segments(const std::vector<SegmentPart>& pattern, const std::string& zone,
                                    EpochMs start, EpochMs end);

// The pattern as wall-clock parts of a span of `span_minutes` minutes that
// starts at minute `start_minute` of the day (the series template's form):
// parts starting at or after the span's end are dropped and the last part
// ends with the span.
struct WallPart {
  std::string service_type_id;
  int start_minute = 0;  // minute of the day, 0..1439
  int end_minute = 0;
};
std::vector<WallPart> wall_segments(const std::vector<SegmentPart>& pattern, int start_minute,
                                    int span_minutes);

// Wall-clock minutes from `from` to `to` in `zone` (days included; seconds dropped).
int wall_minutes_between(const std::string& zone, EpochMs from, EpochMs to);

// The instant of `minutes` past midnight of `day` in `zone` (minutes may run
// past one day).
EpochMs wall_instant(const std::string& zone, date::local_days day, long long minutes);

}  // namespace tandor::scheduling
