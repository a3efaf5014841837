/*
 * Carries series-wide changes into a series template, publishes templates and reassigns occurrence
 * keys. update_series_template reads the stored row and derives the old zone and times. It moves
 * generated_until and capped_before by the same wall-clock change through move_mark. It turns the
 * rule and anchor by whole days with shift_rule_days and shift_date_text. It writes all of this in
 * one UPDATE before rebuilding the segment rows. rekey_occurrences works separately, from the
 * caller's list of moved occurrences.
 */
#include "modules/scheduling/series_template.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "modules/scheduling/references.hpp"
#include "time/zoned.hpp"

namespace tandor::scheduling {

namespace {

// Weekday codes in Monday-first order; an index plus a day offset, taken mod 7, gives the turned
// code.
constexpr const char* kWeekdays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// The result lies in 0..m-1 for positive m; for example mod(-1, 7) is 6, so negative shifts turn
// backwards.
int mod(int a, int m) { return ((a % m) + m) % m; }

// For example, MO turned by -1 gives SU. A code with an ordinal before the day matches none of the
// seven and is returned as written.
std::string turn_day_code(const std::string& code, int days) {
  for (int i = 0; i < 7; ++i) {
    if (code == kWeekdays[i]) return kWeekdays[mod(i + days, 7)];
  }
  return code;  // not a plain day code: kept as written
}

// Empty text gives no items, and a trailing separator adds no empty item, because getline then
// extracts nothing.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, sep)) out.push_back(item);
  return out;
}

std::string join(const std::vector<std::string>& parts, char sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out.push_back(sep);
    out += parts[i];
  }
  return out;
}

// Wraps within 1..31 or -31..-1; for example, 31 moved by 1 gives 1, and 5 moved by -7 gives
// mod(-3, 31) + 1 = 29. Text with characters after the number makes sscanf return 2, so that text
// is kept, as are 0 and out-of-range values.
std::string turn_month_day(const std::string& text, int days) {
  int v = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d%c", &v, &tail) != 1 || v == 0 || v > 31 || v < -31) return text;
  if (v > 0) return std::to_string(mod(v - 1 + days, 31) + 1);
  return std::to_string(-(mod(-v - 1 - days, 31) + 1));
}

// Reads 'yyyy-MM-dd', or 'yyyyMMdd' when compact. Gives nullopt if fewer than three fields scan or
// if the date doesn't exist, such as month 13 or a 30th of February.
std::optional<date::local_days> parse_ymd(const std::string& text, bool compact) {
  int y = 0;
  unsigned m = 0, d = 0;
  const char* format = compact ? "%4d%2u%2u" : "%4d-%2u-%2u";
  if (std::sscanf(text.c_str(), format, &y, &m, &d) != 3) return std::nullopt;
  const date::year_month_day ymd{date::year{y}, date::month{m}, date::day{d}};
  if (!ymd.ok()) return std::nullopt;
  return date::local_days{ymd};
}

// The inverse of parse_ymd in the same two layouts, zero-padded.
std::string format_ymd(date::local_days day, bool compact) {
  const date::year_month_day ymd{day};
  char buf[16];
  std::snprintf(buf, sizeof buf, compact ? "%04d%02u%02u" : "%04d-%02u-%02u",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return buf;
}

// The same wall-clock point `days` days and `minutes` minutes later, read in
// `from_zone` and placed in `to_zone`; the seconds below the minute are kept.
EpochMs move_mark(EpochMs mark, const std::string& from_zone, const std::string& to_zone, int days,
                  int minutes) {
  const auto w = instant_to_wall(from_zone, mark);
  // The seconds and milliseconds past the minute are measured against the instant that minute
  // starts in from_zone, then added back after the move.
  const EpochMs below_minute = mark - wall_to_instant(from_zone, w.day, w.minute_of_day);
  return wall_instant(to_zone, w.day + date::days(days), w.minute_of_day + minutes) + below_minute;
}

// Holds only the columns update_series_template reads and may rewrite.
struct SeriesRow {
  std::optional<std::string> location_id;
  std::string start_time, end_time, rrule, anchor_date;
  long long generated_until = 0;
  std::optional<long long> capped_before;
};

// A series outside org_id gives nullopt; only the first matching row is used.
std::optional<SeriesRow> read_series(soci::session& sql, const std::string& org_id,
                                     const std::string& series_id) {
  soci::rowset<soci::row> rows =
      (sql.prepare << "SELECT location_id, start_time, end_time, rrule, anchor_date, generated_until, "
                      "capped_before FROM series WHERE org_id = :org AND id = :id",
       soci::use(org_id), soci::use(series_id));
  for (const auto& r : rows) {
    SeriesRow s;
    if (r.get_indicator(0) == soci::i_ok) s.location_id = r.get<std::string>(0);
    s.start_time = r.get<std::string>(1);
    s.end_time = r.get<std::string>(2);
    s.rrule = r.get<std::string>(3);
    s.anchor_date = r.get<std::string>(4);
    // Depending on the backend, integer columns come back as int, long long, double or text; each
    // is normalised to long long.
    const auto as_integer = [&](size_t i) -> long long {
      switch (r.get_properties(i).get_data_type()) {
        case soci::dt_integer: return r.get<int>(i);
        case soci::dt_long_long: return r.get<long long>(i);
        case soci::dt_double: return static_cast<long long>(r.get<double>(i));
        default: return std::stoll(r.get<std::string>(i));
      }
    };
    s.generated_until = as_integer(5);
    if (r.get_indicator(6) == soci::i_ok) s.capped_before = as_integer(6);
    return s;
  }
  return std::nullopt;
}

// Binds an optional with i_null when absent, so the UPDATE writes NULL.
template <class T>
struct Bound {
  T value{};
  soci::indicator ind;
  explicit Bound(const std::optional<T>& v) : value(v.value_or(T{})), ind(v ? soci::i_ok : soci::i_null) {}
};

}  // namespace

std::string shift_date_text(const std::string& ymd, int days) {
  const auto day = parse_ymd(ymd, false);
  if (!day) return ymd;
  return format_ymd(*day + date::days(days), false);
}

std::string shift_rule_days(const std::string& rrule, int days) {
  // Zero days returns the stored rule text untouched.
  if (days == 0) return rrule;
  auto parts = split(rrule, ';');
  bool weekly = false, has_interval = false, has_wkst = false;
  for (const auto& p : parts) {
    if (p == "FREQ=WEEKLY") weekly = true;
    // INTERVAL=1 is not counted as an interval, because every week then counts wherever weeks
    // begin.
    if (p.rfind("INTERVAL=", 0) == 0 && p != "INTERVAL=1") has_interval = true;
    if (p.rfind("WKST=", 0) == 0) has_wkst = true;
  }
  for (auto& p : parts) {
    const auto eq = p.find('=');
    if (eq == std::string::npos) continue;
    const auto key = p.substr(0, eq);
    const auto value = p.substr(eq + 1);
    if (key == "BYDAY") {
      auto codes = split(value, ',');
      for (auto& c : codes) c = turn_day_code(c, days);
      p = key + "=" + join(codes, ',');
    } else if (key == "WKST") {
      p = key + "=" + turn_day_code(value, days);
    } else if (key == "BYMONTHDAY") {
      auto numbers = split(value, ',');
      for (auto& n : numbers) n = turn_month_day(n, days);
      p = key + "=" + join(numbers, ',');
    } else if (key == "UNTIL") {
      // The first eight characters are read as a compact date, and any time tail after them is
      // kept. An unreadable date leaves the part as written.
      if (const auto day = parse_ymd(value.substr(0, 8), true)) {
        p = key + "=" + format_ymd(*day + date::days(days), true) + value.substr(8);
      }
    }
  }
  // An interval rule without WKST has weeks beginning on Monday. Adding the turned Monday (WE for
  // a 2-day shift) keeps the same weeks counting after BYDAY turns. A multiple of 7 turns nothing,
  // so nothing is added.
  if (weekly && has_interval && !has_wkst && mod(days, 7) != 0) {
    parts.push_back(std::string("WKST=") + turn_day_code("MO", days));
  }
  return join(parts, ';');
}

void update_series_template(soci::session& sql, const std::string& org_id,
                            const std::string& series_id, const TemplateChange& change, EpochMs now) {
  auto row = read_series(sql, org_id, series_id);
  // A series not found in org_id is left alone without error.
  if (!row) return;
  // The old zone comes from the stored location. change.zone is the zone after the new details
  // apply.
  const auto old_zone = shift_zone(sql, org_id, row->location_id);
  const int old_start = std::max(0, parse_time_of_day(row->start_time));
  const int old_end = std::max(0, parse_time_of_day(row->end_time));
  int start_minute = old_start;
  // A time that fails to parse counts as minute 0. The span wraps past midnight: 22:00 to 06:00
  // gives 360 - 1320 + 1440 = 480, and equal times give a full 1440.
  int span = old_end > old_start ? old_end - old_start : old_end - old_start + 1440;
  int days = 0;
  if (change.times) {
    start_minute = change.times->start_minute;
    span = change.times->span_minutes;
    days = change.times->day_shift;
  }
  const int minutes = start_minute - old_start;
  // Marks move only when the day, the start minute or the zone changes. A generated_until of 0
  // stays 0.
  if (days != 0 || minutes != 0 || old_zone != change.zone) {
    if (row->generated_until > 0) {
      row->generated_until = move_mark(row->generated_until, old_zone, change.zone, days, minutes);
    }
    if (row->capped_before) {
      row->capped_before = move_mark(*row->capped_before, old_zone, change.zone, days, minutes);
    }
  }
  if (days != 0) {
    row->rrule = shift_rule_days(row->rrule, days);
    row->anchor_date = shift_date_text(row->anchor_date, days);
  }
  const auto start_time = format_time_of_day(start_minute);
  // The end wraps: start 1320 with span 480 gives 1800 % 1440 = 360, that is 06:00.
  const auto end_time = format_time_of_day((start_minute + span) % 1440);
  const auto& d = change.details;
  // Every detail column is overwritten, and absent details become NULL.
  Bound<std::string> client(d.client_id), service(d.service_type_id), location(d.location_id),
      notes(d.notes);
  Bound<int> brk(d.break_minutes);
  Bound<long long> cap(row->capped_before);
  long long at = now;
  sql << "UPDATE series SET client_id = :client, service_type_id = :service, location_id = :location, "
         "notes = :notes, break_minutes = :brk, start_time = :start, end_time = :end, rrule = :rrule, "
         "anchor_date = :anchor, generated_until = :until, capped_before = :cap, updated_at = :now "
         "WHERE org_id = :org AND id = :id",
      soci::use(client.value, client.ind), soci::use(service.value, service.ind),
      soci::use(location.value, location.ind), soci::use(notes.value, notes.ind),
      soci::use(brk.value, brk.ind), soci::use(start_time), soci::use(end_time),
      soci::use(row->rrule), soci::use(row->anchor_date), soci::use(row->generated_until),
      soci::use(cap.value, cap.ind), soci::use(at), soci::use(org_id), soci::use(series_id);

  // Without a new split, the template's own split moves with its times.
  std::vector<SegmentPart> pattern;
  // A given split replaces the old one. New times without a split re-lay the stored split, and no
  // change to either leaves the segment rows alone.
  if (change.segments) {
    pattern = *change.segments;
  } else if (change.times) {
    soci::rowset<soci::row> rows =
        (sql.prepare << "SELECT service_type_id, start_time FROM series_segments "
                        "WHERE series_id = :id ORDER BY position",
         soci::use(series_id));
    for (const auto& r : rows) {
      // Stored starts become offsets from the old template start, wrapping past midnight. With the
      // old start 1320, a segment at 120 gets mod(120 - 1320, 1440) = 240, carried in minutes and
      // in milliseconds.
      const int offset = mod(std::max(0, parse_time_of_day(r.get<std::string>(1))) - old_start, 1440);
      pattern.push_back({r.get<std::string>(0), offset, 0, EpochMs{offset} * 60'000, 0});
    }
    // A template without segments keeps none.
    if (pattern.empty()) return;
  } else {
    return;
  }
  // The old rows are deleted and rebuilt from wall_segments over the new start and span, with
  // positions numbered from 0.
  sql << "DELETE FROM series_segments WHERE series_id = :id", soci::use(series_id);
  int position = 0;
  for (const auto& part : wall_segments(pattern, start_minute, span)) {
    const auto from = format_time_of_day(part.start_minute);
    const auto to = format_time_of_day(part.end_minute);
    sql << "INSERT INTO series_segments (series_id, position, service_type_id, start_time, end_time) "
           "VALUES (:id, :pos, :service, :start, :end)",
        soci::use(series_id), soci::use(position), soci::use(part.service_type_id), soci::use(from),
        soci::use(to);
    ++position;
  }
}

void publish_series_template(soci::session& sql, const std::string& org_id,
                             const std::string& series_id, EpochMs now) {
  long long at = now;
  // Acts only while publish is 0, so a repeat leaves updated_at unchanged. A series outside org_id
  // is untouched.
  sql << "UPDATE series SET publish = 1, updated_at = :now WHERE org_id = :org AND id = :id "
         "AND publish = 0",
      soci::use(at), soci::use(org_id), soci::use(series_id);
}

void rekey_occurrences(soci::session& sql, const std::string& org_id, const std::string& series_id,
                       const std::vector<Rekey>& moved) {
  if (moved.empty()) return;
  // Clearing every moved key first stops moved occurrences from blocking each other. Two shifts
  // swapping keys 100 and 200 both get their new key.
  for (const auto& m : moved) {
    sql << "UPDATE shifts SET occurrence_start = NULL WHERE org_id = :org AND id = :id",
        soci::use(org_id), soci::use(m.shift_id);
  }
  // Starts with the keys of occurrences outside moved; each key assigned below is added as well.
  std::set<long long> taken;
  {
    long long key = 0;
    soci::statement st = (sql.prepare << "SELECT occurrence_start FROM shifts WHERE org_id = :org "
                                         "AND series_id = :series AND occurrence_start IS NOT NULL",
                          soci::into(key), soci::use(org_id), soci::use(series_id));
    st.execute();
    while (st.fetch()) taken.insert(key);
  }
  // A shift takes its new key if free, else its old key if free, else stays NULL. Adding the
  // chosen key to taken stops a later entry from reusing it.
  for (const auto& m : moved) {
    std::optional<long long> key;
    if (!taken.count(m.new_key)) {
      key = m.new_key;
    } else if (m.old_key && !taken.count(*m.old_key)) {
      key = *m.old_key;
    }
    if (!key) continue;
    taken.insert(*key);
    sql << "UPDATE shifts SET occurrence_start = :key WHERE org_id = :org AND id = :id", soci::use(*key),
        soci::use(org_id), soci::use(m.shift_id);
  }
}

}  // namespace tandor::scheduling
