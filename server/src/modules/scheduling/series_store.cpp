/*
 * Reads and writes series rows and their ordered segments through a caller's soci session, mapping
 * optional members to nullable columns by indicator. insert_series writes a row and then its
 * segments. SeriesReader binds one locking SELECT once and refills the same buffers for each id,
 * adding the resolved zone and a segment count. read_series_segments returns segments in stored
 * position order, series_short_of picks the ids due for generation, and series_audit_json renders
 * the template members.
 */
#include "modules/scheduling/series_store.hpp"

#include <soci/soci.h>

#include "db/single_row.hpp"

namespace tandor::scheduling {

namespace {

// Pairs an optional with a soci indicator: an absent value binds a default T with i_null, so the
// column is written as NULL instead of that placeholder.
template <class T>
struct Nullable {
  T value{};
  soci::indicator ind;
  explicit Nullable(const std::optional<T>& v) : value(v.value_or(T{})), ind(v ? soci::i_ok : soci::i_null) {}
};

// An absent text becomes JSON null, so the audit entry keeps the key when the column is NULL.
nlohmann::json optional_json(const std::optional<std::string>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json();
}

}  // namespace

// Writes the series row first, then one series_segments row per segment. Any transaction comes
// from the caller's session.
void insert_series(soci::session& sql, const SeriesRow& s, const std::vector<SeriesSegmentRow>& segments) {
  Nullable<std::string> client(s.client_id), service(s.service_type_id), location(s.location_id),
      notes(s.notes), by(s.created_by);
  Nullable<int> brk(s.break_minutes);
  Nullable<long long> capped(s.capped_before ? std::optional<long long>(*s.capped_before) : std::nullopt);
  // publish is stored as 0 or 1. The counts and millisecond marks are copied into int and long
  // long locals for binding.
  int publish = s.publish ? 1 : 0, min_staff = s.min_staff;
  long long generated = s.generated_until, created = s.created_at, updated = s.updated_at;
  sql << "INSERT INTO series (id, org_id, client_id, service_type_id, location_id, notes, "
         "break_minutes, publish, rrule, anchor_date, start_time, end_time, min_staff, "
         "generated_until, capped_before, created_by, created_at, updated_at) VALUES (:id, :org, "
         ":client, :service, :location, :notes, :brk, :publish, :rrule, :anchor, :start, :end, "
         ":min_staff, :generated, :capped, :by, :created, :updated)",
      soci::use(s.id), soci::use(s.org_id), soci::use(client.value, client.ind),
      soci::use(service.value, service.ind), soci::use(location.value, location.ind),
      soci::use(notes.value, notes.ind), soci::use(brk.value, brk.ind), soci::use(publish),
      soci::use(s.rrule), soci::use(s.anchor_date), soci::use(s.start_time), soci::use(s.end_time),
      soci::use(min_staff), soci::use(generated), soci::use(capped.value, capped.ind),
      soci::use(by.value, by.ind), soci::use(created), soci::use(updated);
  // Positions run 0, 1, 2 … in vector order. read_series_segments sorts by them, so the order
  // round-trips.
  int position = 0;
  for (const auto& seg : segments) {
    sql << "INSERT INTO series_segments (series_id, position, service_type_id, start_time, end_time) "
           "VALUES (:series, :pos, :service, :start, :end)",
        soci::use(s.id), soci::use(position), soci::use(seg.service_type_id),
        soci::use(seg.start_time), soci::use(seg.end_time);
    ++position;
  }
}

// Output buffers plus the prepared statement bound to their addresses. Bound therefore lives on
// the heap behind b_ and is never copied or moved. Indicators start at i_null.
struct SeriesReader::Bound {
  std::string id, org_id, client_id, service_type_id, location_id, notes, rrule, anchor_date,
      start_time, end_time, created_by, zone;
  soci::indicator client_ind = soci::i_null, service_ind = soci::i_null,
                  location_ind = soci::i_null, notes_ind = soci::i_null, brk_ind = soci::i_null,
                  capped_ind = soci::i_null, by_ind = soci::i_null;
  int brk = 0, publish = 0, min_staff = 1, segment_count = 0;
  long long generated_until = 0, capped_before = 0, created_at = 0, updated_at = 0;
  soci::statement st;

  explicit Bound(soci::session& sql) : st(sql) {
    std::string text =
        "SELECT s.org_id, s.client_id, s.service_type_id, s.location_id, s.notes, s.break_minutes, "
        "s.publish, s.rrule, s.anchor_date, s.start_time, s.end_time, s.min_staff, s.generated_until, "
        "s.capped_before, s.created_by, s.created_at, s.updated_at, "
        "COALESCE(NULLIF(l.timezone, ''), NULLIF(o.timezone, ''), 'UTC'), "
        "(SELECT COUNT(*) FROM series_segments g WHERE g.series_id = s.id) "
        "FROM series s JOIN organisations o ON o.id = s.org_id "
        "LEFT JOIN locations l ON l.id = s.location_id AND l.org_id = s.org_id WHERE s.id = :id";
    // On PostgreSQL only the series row is locked, until the transaction ends; other backends run
    // the plain SELECT.
    if (sql.get_backend_name() == "postgresql") text += " FOR UPDATE OF s";
    st = (sql.prepare << text, soci::into(org_id), soci::into(client_id, client_ind),
          soci::into(service_type_id, service_ind), soci::into(location_id, location_ind),
          soci::into(notes, notes_ind), soci::into(brk, brk_ind), soci::into(publish),
          soci::into(rrule), soci::into(anchor_date), soci::into(start_time), soci::into(end_time),
          soci::into(min_staff), soci::into(generated_until), soci::into(capped_before, capped_ind),
          soci::into(created_by, by_ind), soci::into(created_at), soci::into(updated_at),
          soci::into(zone), soci::into(segment_count), soci::use(id));
  }
};

SeriesReader::SeriesReader(soci::session& sql) : b_(std::make_unique<Bound>(sql)) {}
SeriesReader::~SeriesReader() = default;

// Fills b.id, runs the statement and copies the buffers into a fresh SeriesToGenerate. A false
// result from fetch_single_row gives nullopt. The buffers persist between calls, so each nullable
// column is taken only when its indicator is i_ok.
std::optional<SeriesToGenerate> SeriesReader::read(const std::string& id) {
  auto& b = *b_;
  // The statement reads the id through use(id), so this assignment is what selects the row.
  b.id = id;
  if (!fetch_single_row(b.st)) return std::nullopt;
  auto text = [](const std::string& v, soci::indicator ind) {
    return ind == soci::i_ok ? std::optional<std::string>(v) : std::nullopt;
  };
  SeriesToGenerate out;
  auto& s = out.row;
  s.id = id;
  s.org_id = b.org_id;
  s.client_id = text(b.client_id, b.client_ind);
  s.service_type_id = text(b.service_type_id, b.service_ind);
  s.location_id = text(b.location_id, b.location_ind);
  s.notes = text(b.notes, b.notes_ind);
  if (b.brk_ind == soci::i_ok) s.break_minutes = b.brk;
  s.publish = b.publish != 0;
  s.rrule = b.rrule;
  s.anchor_date = b.anchor_date;
  s.start_time = b.start_time;
  s.end_time = b.end_time;
  s.min_staff = b.min_staff;
  s.generated_until = b.generated_until;
  if (b.capped_ind == soci::i_ok) s.capped_before = b.capped_before;
  s.created_by = text(b.created_by, b.by_ind);
  s.created_at = b.created_at;
  s.updated_at = b.updated_at;
  out.zone = b.zone;
  out.has_segments = b.segment_count > 0;
  return out;
}

std::vector<SeriesSegmentRow> read_series_segments(soci::session& sql, const std::string& id) {
  soci::rowset<soci::row> rows =
      (sql.prepare << "SELECT service_type_id, start_time, end_time FROM series_segments "
                      "WHERE series_id = :id ORDER BY position",
       soci::use(id));
  std::vector<SeriesSegmentRow> out;
  for (const auto& r : rows) {
    out.push_back({r.get<std::string>(0), r.get<std::string>(1), r.get<std::string>(2)});
  }
  return out;
}

// Returns the ids of series whose generated window ends before horizon and whose cap, if any, lies
// after generated_until. Example: generated_until 1000 with horizon 5000 qualifies unless
// capped_before is 1000 or less. A series at kSeriesExhausted is left out for any horizon up to
// that value.
std::vector<std::string> series_short_of(soci::session& sql, EpochMs horizon) {
  long long h = horizon;
  soci::rowset<std::string> rows =
      (sql.prepare << "SELECT id FROM series WHERE generated_until < :horizon AND "
                      "(capped_before IS NULL OR capped_before > generated_until) ORDER BY id",
       soci::use(h));
  return {rows.begin(), rows.end()};
}

// Gives required members as values and absent optionals as null. Segments form an array in the
// given order, empty when there are none. The generation marks and the created and updated fields
// are not included.
nlohmann::json series_audit_json(const SeriesRow& s, const std::vector<SeriesSegmentRow>& segments) {
  nlohmann::json segs = nlohmann::json::array();
  for (const auto& seg : segments) {
    segs.push_back({{"service_type_id", seg.service_type_id},
                    {"start_time", seg.start_time},
                    {"end_time", seg.end_time}});
  }
  return {{"id", s.id},
          {"org_id", s.org_id},
          {"rrule", s.rrule},
          {"anchor_date", s.anchor_date},
          {"start_time", s.start_time},
          {"end_time", s.end_time},
          {"client_id", optional_json(s.client_id)},
          {"service_type_id", optional_json(s.service_type_id)},
          {"location_id", optional_json(s.location_id)},
          {"notes", optional_json(s.notes)},
          {"break_minutes", s.break_minutes ? nlohmann::json(*s.break_minutes) : nlohmann::json()},
          {"publish", s.publish},
          {"min_staff", s.min_staff},
          {"segments", segs}};
}

}  // namespace tandor::scheduling
