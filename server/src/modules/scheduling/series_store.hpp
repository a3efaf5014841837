// Series rows (`series`, `series_segments`) inside a caller's session. A
// series' times are wall-clock "HH:MM:SS" texts in its zone (the location's,
// else the organisation's); anchor_date is its first day in that zone.
//
// generated_until: every occurrence whose rule start is before it exists or
// was removed on purpose; generation only moves it forward. Once the rule has
// no occurrence left it is set to kSeriesExhausted, so the daily top-up skips
// the series. capped_before (set when occurrences are cancelled or deleted
// series-wide) stops generation at that instant.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "time/clock.hpp"

namespace tandor::scheduling {

// 9999-12-31T23:59:59.999Z: generated_until of a series whose rule has ended.
inline constexpr EpochMs kSeriesExhausted = 253402300799999;

struct SeriesSegmentRow {
  std::string service_type_id;
  std::string start_time;  // "HH:MM:SS"
  std::string end_time;
};

struct SeriesRow {
  std::string id;
  std::string org_id;
  std::optional<std::string> client_id;
  std::optional<std::string> service_type_id;
  std::optional<std::string> location_id;
  std::optional<std::string> notes;
  std::optional<int> break_minutes;
  bool publish = false;
  std::string rrule;
  std::string anchor_date;  // "yyyy-MM-dd"
  std::string start_time;   // "HH:MM:SS"
  std::string end_time;
  int min_staff = 1;
  EpochMs generated_until = 0;
  std::optional<EpochMs> capped_before;
  std::optional<std::string> created_by;
  EpochMs created_at = 0;
  EpochMs updated_at = 0;
};

void insert_series(soci::session& sql, const SeriesRow& s, const std::vector<SeriesSegmentRow>& segments);

// A series as generation needs it: the row, the zone its times belong to
// (the location's, else the organisation's, "UTC" when neither is set; as
// shift_zone reads it) and whether it has segments.
struct SeriesToGenerate {
  SeriesRow row;
  std::string zone;
  bool has_segments = false;
};

// Reads series by id alone (generation runs for every organisation) with one
// prepared statement, locking each row read until the transaction ends (FOR
// UPDATE on PostgreSQL; SQLite's write transaction already excludes other
// writers). Construct inside the transaction; reuse it for many series.
class SeriesReader {
 public:
  explicit SeriesReader(soci::session& sql);
  ~SeriesReader();
  SeriesReader(const SeriesReader&) = delete;
  SeriesReader& operator=(const SeriesReader&) = delete;

  std::optional<SeriesToGenerate> read(const std::string& id);

 private:
  struct Bound;
  std::unique_ptr<Bound> b_;
};

std::vector<SeriesSegmentRow> read_series_segments(soci::session& sql, const std::string& id);

// Series that may have occurrences to add before `horizon`: generated_until
// below it and not capped at or before generated_until. In id order.
std::vector<std::string> series_short_of(soci::session& sql, EpochMs horizon);

// The series as audited and as stored: every template member.
nlohmann::json series_audit_json(const SeriesRow& s, const std::vector<SeriesSegmentRow>& segments);

}  // namespace tandor::scheduling
