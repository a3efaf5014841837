/*
 * Expands one stored series into shift rows inside a caller's transaction, through a
 * GenerationBatch that prepares its statements once and reuses them for every series and row. For
 * each series, generate reads the row, checks it into a GenerationTemplate before writing
 * anything, then walks the rule's cached days from just before generated_until. It places each day
 * in the series' zone and inserts shifts with their segments until the limit or max_rows is
 * reached. It then raises generated_until so the next call resumes after the last occurrence it
 * considered.
 */
#include "modules/scheduling/series_generation.hpp"

#include <date/tz.h>
#include <soci/soci.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "modules/scheduling/model.hpp"
#include "modules/scheduling/series_store.hpp"
#include "time/recurrence.hpp"
#include "time/zoned.hpp"
#include "util/ids.hpp"

namespace tandor::scheduling {

// What every occurrence of a series copies, read and checked.
struct GenerationTemplate {
  std::string zone;
  RecurrenceRule rule;
  // The rule's first day as a local calendar date, with no zone applied yet.
  date::local_days anchor;
  // Minutes after local midnight, as returned by parse_time_of_day.
  int start_minute = 0;
  int end_minute = 0;
  struct Part {
    std::string service_type_id;
    // Produced by offset_in_span from the series' start minute, as read_series_shape does when the
    // series is created.
    int start_offset = 0;  // minutes from the occurrence's start
    int end_offset = 0;
  };
  std::vector<Part> parts;
};

namespace {

// Everything that can be wrong with a stored series is found here, before any
// row of it is written.
GenerationTemplate read_template(soci::session& sql, const SeriesToGenerate& g) {
  const SeriesRow& s = g.row;
  GenerationTemplate t;
  t.zone = g.zone;
  // locate_zone throws for a name the tz database does not know; only the throw matters here.
  try {
    (void)date::locate_zone(t.zone);
  } catch (const std::exception&) {
    throw SeriesProblem("The series' time zone " + t.zone + " is not known.");
  }
  try {
    t.rule = parse_rrule(s.rrule);
  } catch (const RuleError& e) {
    throw SeriesProblem(std::string("The series' rule cannot be used: ") + e.what());
  }
  const auto anchor = parse_local_date(s.anchor_date);
  t.start_minute = parse_time_of_day(s.start_time);
  t.end_minute = parse_time_of_day(s.end_time);
  // parse_time_of_day reports an unreadable time with a negative minute.
  if (!anchor || t.start_minute < 0 || t.end_minute < 0) {
    throw SeriesProblem("The series' first day or times cannot be read.");
  }
  t.anchor = *anchor;
  // Without segments, parts stays empty and occurrences get no shift_segments rows.
  if (!g.has_segments) return t;
  for (const auto& seg : read_series_segments(sql, s.id)) {
    const int a = parse_time_of_day(seg.start_time);
    const int b = parse_time_of_day(seg.end_time);
    if (a < 0 || b < 0) throw SeriesProblem("The series' segment times cannot be read.");
    // Start and end pass different flags to offset_in_span, matching the offsets checked by
    // segment_cover_problem when the series was created.
    t.parts.push_back({seg.service_type_id, offset_in_span(t.start_minute, a, false),
                       offset_in_span(t.start_minute, b, true)});
  }
  return t;
}

}  // namespace

// Values are bound once to these members; each row sets them and executes.
struct GenerationBatch::Statements {
  // shifts
  std::string id, org_id, series_id, status, created_by;
  // Optional series columns; each has an indicator below that decides whether NULL or the string
  // is written.
  std::string client_id, service_type_id, location_id, notes;
  // Every indicator starts as NULL; set_series sets it to i_ok only when the series has the value.
  soci::indicator client_ind = soci::i_null, service_ind = soci::i_null,
                  location_ind = soci::i_null, notes_ind = soci::i_null, brk_ind = soci::i_null,
                  by_ind = soci::i_null;
  // long long members because the statements bind them by reference; insert overwrites occurrence,
  // start and end for each row.
  long long occurrence = 0, start = 0, end = 0, created = 0;
  int brk = 0, min_staff = 1;
  soci::statement insert_shift;
  // shift_segments
  std::string seg_id, seg_service;
  int seg_position = 0;
  long long seg_start = 0, seg_end = 0;
  soci::statement insert_segment;
  // series
  long long until = 0;
  std::string until_series;
  soci::statement advance;
  SeriesReader reader;

  explicit Statements(soci::session& sql)
      : insert_shift(sql), insert_segment(sql), advance(sql), reader(sql) {
    // `created` is bound to both created_at and updated_at, and all rows of the batch share the
    // batch's `now`. On a (series_id, occurrence_start) conflict nothing is written and the
    // affected count is 0.
    insert_shift =
        (sql.prepare << "INSERT INTO shifts (id, org_id, series_id, occurrence_start, start_at, end_at, "
                        "status, client_id, service_type_id, location_id, notes, break_minutes, "
                        "min_staff, open_for_pickup, payroll_approved, billing_approved, created_by, "
                        "created_at, updated_at) VALUES (:id, :org, :series, :occ, :start, :end, "
                        ":status, :client, :service, :location, :notes, :brk, :min_staff, 0, 0, 0, "
                        ":by, :created, :updated) ON CONFLICT (series_id, occurrence_start) DO NOTHING",
         soci::use(id), soci::use(org_id), soci::use(series_id), soci::use(occurrence),
         soci::use(start), soci::use(end), soci::use(status), soci::use(client_id, client_ind),
         soci::use(service_type_id, service_ind), soci::use(location_id, location_ind),
         soci::use(notes, notes_ind), soci::use(brk, brk_ind), soci::use(min_staff),
         soci::use(created_by, by_ind), soci::use(created), soci::use(created));
    // `id` is the shift row's member, so a segment always belongs to the most recent insert;
    // insert_part must follow the insert of its shift.
    insert_segment =
        (sql.prepare << "INSERT INTO shift_segments (id, org_id, shift_id, position, service_type_id, "
                        "start_at, end_at) VALUES (:id, :org, :shift, :pos, :service, :start, :end)",
         soci::use(seg_id), soci::use(org_id), soci::use(id), soci::use(seg_position),
         soci::use(seg_service), soci::use(seg_start), soci::use(seg_end));
    // `until` fills :until and :until2, so generated_until only ever moves forward.
    advance = (sql.prepare << "UPDATE series SET generated_until = :until WHERE id = :id AND "
                              "generated_until < :until2",
               soci::use(until), soci::use(until_series), soci::use(until));
  }

  // Must run before inserting a series' rows, since every later insert reads these members.
  void set_series(const SeriesRow& s) {
    org_id = s.org_id;
    series_id = s.id;
    status = s.publish ? kPublished : kDraft;
    auto set = [](std::string& v, soci::indicator& ind, const std::optional<std::string>& o) {
      v = o.value_or("");
      ind = o ? soci::i_ok : soci::i_null;
    };
    set(client_id, client_ind, s.client_id);
    set(service_type_id, service_ind, s.service_type_id);
    set(location_id, location_ind, s.location_id);
    set(notes, notes_ind, s.notes);
    set(created_by, by_ind, s.created_by);
    // brk is written as NULL when the series has no break.
    brk = s.break_minutes.value_or(0);
    brk_ind = s.break_minutes ? soci::i_ok : soci::i_null;
    min_staff = s.min_staff;
  }

  // True when the row was new.
  bool insert(EpochMs occurrence_start, EpochMs start_at, EpochMs end_at) {
    // A fresh id is drawn even when the row already exists; on conflict it is simply not stored.
    id = new_uuid();
    occurrence = occurrence_start;
    start = start_at;
    end = end_at;
    insert_shift.execute(true);
    // Affected rows is 0 on conflict, so false means the occurrence already existed.
    return insert_shift.get_affected_rows() == 1;
  }

  void insert_part(int position, const std::string& service, EpochMs a, EpochMs b) {
    seg_id = new_uuid();
    seg_position = position;
    seg_service = service;
    seg_start = a;
    seg_end = b;
    insert_segment.execute(true);
  }

  void advance_to(const std::string& series, EpochMs value) {
    until = value;
    until_series = series;
    advance.execute(true);
  }
};

// `created` is set once here, so every row of this transaction carries the same creation time.
GenerationBatch::GenerationBatch(soci::session& sql, EpochMs now)
    : sql_(sql), now_(now), st_(std::make_unique<Statements>(sql)) {
  st_->created = now;
}

GenerationBatch::~GenerationBatch() = default;

const GenerationBatch::DayList& GenerationBatch::days_of(const GenerationTemplate& t, EpochMs horizon) {
  // Series with the same rule text and first day share one expansion. The first call's horizon
  // decides the list for that key for the life of the batch.
  auto key = t.rule.text + '|' + format_local_date(t.anchor);
  auto found = days_.find(key);
  if (found != days_.end()) return found->second;
  // No zone is more than 14 hours ahead of UTC: a day after this one starts
  // after the horizon wherever the series is.
  const auto through = date::floor<date::days>(date::sys_time<std::chrono::milliseconds>(
                           std::chrono::milliseconds(horizon))).time_since_epoch() +
                       date::days{2};
  DayList list;
  RecurrenceDays days(t.rule, t.anchor);
  while (true) {
    const auto d = days.next();
    // An empty next() means the rule has no more days; a list cut at `through` keeps ended false.
    if (!d) {
      list.ended = true;
      break;
    }
    // Compares the local day's count with the UTC day's count.
    if (d->time_since_epoch() > through) break;
    list.days.push_back(*d);
  }
  // std::map references stay valid, so the returned list survives later insertions into days_.
  return days_.emplace(std::move(key), std::move(list)).first->second;
}

GenerationBatch::Step GenerationBatch::generate(const std::string& series_id, EpochMs horizon,
                                                int max_rows) {
  Step step;
  // Returns reached false without reading the series, because no row budget is left.
  if (max_rows <= 0) {
    step.reached = false;
    return step;
  }
  const auto found = st_->reader.read(series_id);
  // A missing series keeps the default Step: reached, with nothing considered.
  if (!found) return step;
  const SeriesRow* series = &found->row;
  EpochMs limit = horizon;
  // limit is min(horizon, capped_before).
  if (series->capped_before && *series->capped_before < limit) limit = *series->capped_before;
  // Already generated to the limit: reached, with no write and no advance.
  if (series->generated_until >= limit) return step;

  // A SeriesProblem thrown here leaves no row of this series written.
  const GenerationTemplate t = read_template(sql_, *found);
  st_->set_series(*series);

  // Days more than a day before generated_until cannot start after it; they
  // are passed over without placing them in the zone.
  const auto& list = days_of(t, horizon);
  auto day = list.days.begin();
  // generated_until of 0 starts at the first day of the rule.
  if (series->generated_until > 0) {
    const auto skip_before = instant_to_wall(t.zone, series->generated_until).day - date::days{2};
    day = std::lower_bound(list.days.begin(), list.days.end(), skip_before);
  }
  // When the loop ends at the limit, generated_until becomes the limit itself.
  EpochMs new_until = limit;
  EpochMs last_start = series->generated_until;
  for (;; ++day) {
    if (day == list.days.end()) {
      if (list.ended) new_until = kSeriesExhausted;  // the rule has ended
      break;
    }
    const auto placed = place_occurrence(t.zone, *day, t.start_minute, t.end_minute);
    // Started before generated_until, so this occurrence was made earlier or removed on purpose.
    if (placed.start < series->generated_until) continue;
    if (placed.start >= limit) break;
    // The row budget is full and one more occurrence is pending. With max_rows 2 and starts t1,
    // t2, t3, t3 arrives here with considered 2. new_until becomes t2+1, so the next call skips t1
    // and t2 and begins at t3.
    if (step.considered == max_rows) {
      step.reached = false;
      new_until = last_start + 1;
      break;
    }
    ++step.considered;
    last_start = placed.start;
    // An existing row still counts as considered, but its segments are not written again.
    if (!st_->insert(placed.start, placed.start, placed.end)) continue;
    ++step.added;
    int position = 0;
    for (const auto& part : t.parts) {
      // Each part is turned into an instant in the series' zone on this day, offset from the
      // occurrence's start minute.
      st_->insert_part(position++, part.service_type_id,
                       wall_offset_instant(t.zone, *day, t.start_minute, part.start_offset),
                       wall_offset_instant(t.zone, *day, t.start_minute, part.end_offset));
    }
  }
  // Runs on every path that reaches the loop, including a stop at max_rows.
  st_->advance_to(series->id, new_until);
  return step;
}

}  // namespace tandor::scheduling
