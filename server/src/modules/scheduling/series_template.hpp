// The series template: the columns of a series row (and its series_segments)
// that occurrences generated later copy. A series-wide change to an
// occurrence is carried into the template so later occurrences match the
// ones changed now.
//
// Generation keeps two marks on the row: generated_until (occurrences whose
// rule start lies before it exist already) and capped_before. Both are rule
// starts, so when the template's times move they move with them, by the same
// wall-clock change; otherwise the next top-up would make an occurrence twice
// or skip one at the edge of the generated window.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>
#include <vector>

#include "modules/scheduling/shift_input.hpp"
#include "modules/scheduling/shift_update_segments.hpp"

namespace tandor::scheduling {

// New times of the series, from the occurrence acted on.
struct TemplateTimes {
  int day_shift = 0;     // whole days the occurrence moved (local calendar days)
  int start_minute = 0;  // new local start, minute of the day
  int span_minutes = 0;  // new local length, 1..1440
};

struct TemplateChange {
  ShiftDetails details;
  std::string zone;  // the zone the new details place the series in
  std::optional<TemplateTimes> times;
  // The split every later occurrence gets (offsets from the start; empty: no
  // split); nullopt leaves the template's split alone.
  std::optional<std::vector<SegmentPart>> segments;
};

void update_series_template(soci::session& sql, const std::string& org_id,
                            const std::string& series_id, const TemplateChange& change, EpochMs now);

// Occurrences generated later are published.
void publish_series_template(soci::session& sql, const std::string& org_id,
                             const std::string& series_id, EpochMs now);

// The rule text with its days moved by `days`: BYDAY codes and WKST turn by
// that many weekdays (WKST is added for weekly rules with an interval, where
// the week boundary decides which weeks count), BYMONTHDAY numbers move
// within 1..31 (or -31..-1), and UNTIL's date moves by the same days. Other
// parts are kept as written.
std::string shift_rule_days(const std::string& rrule, int days);

// A 'yyyy-MM-dd' text moved by `days`; the text unchanged when malformed.
std::string shift_date_text(const std::string& ymd, int days);

// Gives moved occurrences of a series their new rule starts as
// occurrence_start (the generation key), in one pass that never trips the
// (series_id, occurrence_start) key: a new start already held by an
// occurrence that did not move keeps the old key, or none.
struct Rekey {
  std::string shift_id;
  std::optional<EpochMs> old_key;
  EpochMs new_key = 0;
};
void rekey_occurrences(soci::session& sql, const std::string& org_id, const std::string& series_id,
                       const std::vector<Rekey>& moved);

}  // namespace tandor::scheduling
