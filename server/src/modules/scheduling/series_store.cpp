#include "modules/scheduling/series_store.hpp"

#include <soci/soci.h>

namespace tandor::scheduling {

namespace {

constexpr const char* kSeriesColumns =
    "SELECT id, org_id, client_id, service_type_id, location_id, notes, break_minutes, publish, "
    "rrule, anchor_date, start_time, end_time, min_staff, generated_until, capped_before, "
    "created_by, created_at, updated_at FROM series WHERE id = :id";

std::optional<std::string> text_at(const soci::row& r, size_t i) {
  if (r.get_indicator(i) == soci::i_null) return std::nullopt;
  return r.get<std::string>(i);
}

long long integer_at(const soci::row& r, size_t i) {
  switch (r.get_properties(i).get_data_type()) {
    case soci::dt_integer: return r.get<int>(i);
    case soci::dt_long_long: return r.get<long long>(i);
    case soci::dt_unsigned_long_long: return static_cast<long long>(r.get<unsigned long long>(i));
    case soci::dt_double: return static_cast<long long>(r.get<double>(i));
    default: return std::stoll(r.get<std::string>(i));
  }
}

std::optional<long long> optional_integer_at(const soci::row& r, size_t i) {
  if (r.get_indicator(i) == soci::i_null) return std::nullopt;
  return integer_at(r, i);
}

template <class T>
struct Nullable {
  T value{};
  soci::indicator ind;
  explicit Nullable(const std::optional<T>& v) : value(v.value_or(T{})), ind(v ? soci::i_ok : soci::i_null) {}
};

nlohmann::json optional_json(const std::optional<std::string>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json();
}

}  // namespace

void insert_series(soci::session& sql, const SeriesRow& s, const std::vector<SeriesSegmentRow>& segments) {
  Nullable<std::string> client(s.client_id), service(s.service_type_id), location(s.location_id),
      notes(s.notes), by(s.created_by);
  Nullable<int> brk(s.break_minutes);
  Nullable<long long> capped(s.capped_before ? std::optional<long long>(*s.capped_before) : std::nullopt);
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
  int position = 0;
  for (const auto& seg : segments) {
    sql << "INSERT INTO series_segments (series_id, position, service_type_id, start_time, end_time) "
           "VALUES (:series, :pos, :service, :start, :end)",
        soci::use(s.id), soci::use(position), soci::use(seg.service_type_id),
        soci::use(seg.start_time), soci::use(seg.end_time);
    ++position;
  }
}

std::optional<SeriesRow> read_series(soci::session& sql, const std::string& id, bool lock) {
  std::string text = kSeriesColumns;
  if (lock && sql.get_backend_name() == "postgresql") text += " FOR UPDATE";
  soci::rowset<soci::row> rows = (sql.prepare << text, soci::use(id));
  for (const auto& r : rows) {
    SeriesRow s;
    s.id = r.get<std::string>(0);
    s.org_id = r.get<std::string>(1);
    s.client_id = text_at(r, 2);
    s.service_type_id = text_at(r, 3);
    s.location_id = text_at(r, 4);
    s.notes = text_at(r, 5);
    if (auto b = optional_integer_at(r, 6)) s.break_minutes = static_cast<int>(*b);
    s.publish = integer_at(r, 7) != 0;
    s.rrule = r.get<std::string>(8);
    s.anchor_date = r.get<std::string>(9);
    s.start_time = r.get<std::string>(10);
    s.end_time = r.get<std::string>(11);
    s.min_staff = static_cast<int>(integer_at(r, 12));
    s.generated_until = integer_at(r, 13);
    s.capped_before = optional_integer_at(r, 14);
    s.created_by = text_at(r, 15);
    s.created_at = integer_at(r, 16);
    s.updated_at = integer_at(r, 17);
    return s;
  }
  return std::nullopt;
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

std::vector<std::string> series_short_of(soci::session& sql, EpochMs horizon) {
  long long h = horizon;
  soci::rowset<std::string> rows =
      (sql.prepare << "SELECT id FROM series WHERE generated_until < :horizon AND "
                      "(capped_before IS NULL OR capped_before > generated_until) ORDER BY id",
       soci::use(h));
  return {rows.begin(), rows.end()};
}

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
