/*
 * Stores and reads locations with SOCI, filtering every statement on org_id so a call never
 * touches another organisation's rows. Reads share one column list and from_row, which turns NULL
 * columns into empty optionals. Writes go through Bound, which splits each optional into a value
 * and a null indicator that SOCI binds by reference. create runs inside a transaction, so its look
 * at the latest created_at and its insert stay together.
 */
#include "modules/locations/repository.hpp"

#include <soci/soci.h>

#include <algorithm>

#include "util/ids.hpp"

namespace tandor::locations {

namespace {

constexpr const char* kColumns =
    "SELECT id, name, address, timezone, latitude, longitude, active FROM locations ";

Location from_row(const soci::row& r) {
  auto text = [&](size_t i) -> std::optional<std::string> {
    // Any indicator other than i_ok, such as NULL, becomes nullopt without reading a value.
    if (r.get_indicator(i) != soci::i_ok) return std::nullopt;
    return r.get<std::string>(i);
  };
  auto number = [&](size_t i) -> std::optional<double> {
    if (r.get_indicator(i) != soci::i_ok) return std::nullopt;
    return r.get<double>(i);
  };
  // active is stored as an integer, so any non-zero value reads as true.
  return Location{r.get<std::string>(0), r.get<std::string>(1), text(2), text(3),
                  number(4),             number(5),             r.get<int>(6) != 0};
}

// The bound form of a location's nullable columns.
struct Bound {
  // These members are bound by reference in the statements, so b must live until the statement
  // runs. Both callers keep it in scope across the database call.
  std::string address, timezone;
  double latitude, longitude;
  soci::indicator address_ind, timezone_ind, latitude_ind, longitude_ind;
  int active;

  // An absent value binds "" or 0 with i_null, so the column receives NULL and the placeholder
  // value is never stored.
  explicit Bound(const Location& l)
      : address(l.address.value_or("")),
        timezone(l.timezone.value_or("")),
        latitude(l.latitude.value_or(0)),
        longitude(l.longitude.value_or(0)),
        address_ind(l.address ? soci::i_ok : soci::i_null),
        timezone_ind(l.timezone ? soci::i_ok : soci::i_null),
        latitude_ind(l.latitude ? soci::i_ok : soci::i_null),
        longitude_ind(l.longitude ? soci::i_ok : soci::i_null),
        active(l.active ? 1 : 0) {}
};

}  // namespace

std::vector<Location> LocationsRepository::list(const std::string& org_id) const {
  std::vector<Location> out;
  db_.with_session([&](soci::session& sql) {
    soci::rowset<soci::row> rows =
        (sql.prepare << std::string(kColumns) + "WHERE org_id = :org ORDER BY created_at, id",
         soci::use(org_id));
    for (const auto& r : rows) out.push_back(from_row(r));
  });
  return out;
}

std::optional<Location> LocationsRepository::find(const std::string& org_id,
                                                  const std::string& id) const {
  std::optional<Location> out;
  db_.with_session([&](soci::session& sql) {
    soci::rowset<soci::row> rows =
        (sql.prepare << std::string(kColumns) + "WHERE org_id = :org AND id = :id",
         soci::use(org_id), soci::use(id));
    // With no match the loop never runs and out stays empty.
    for (const auto& r : rows) out = from_row(r);
  });
  return out;
}

Location LocationsRepository::create(const std::string& org_id, Location l, EpochMs now) const {
  l.id = new_uuid();
  Bound b(l);
  db_.in_transaction([&](soci::session& sql) {
    long long latest = 0;
    soci::indicator latest_ind = soci::i_null;
    sql << "SELECT MAX(created_at) FROM locations WHERE org_id = :org",
        soci::into(latest, latest_ind), soci::use(org_id);
    long long t = now;
    // Example: if the newest location has created_at 1000 and now is also 1000, t becomes 1001.
    // With no locations, MAX returns NULL and t stays now.
    if (latest_ind == soci::i_ok) t = std::max<long long>(t, latest + 1);
    sql << "INSERT INTO locations (id, org_id, name, address, timezone, latitude, longitude, "
           "active, created_at) "
           "VALUES (:id, :org, :name, :address, :tz, :lat, :lon, :active, :t)",
        soci::use(l.id), soci::use(org_id), soci::use(l.name), soci::use(b.address, b.address_ind),
        soci::use(b.timezone, b.timezone_ind), soci::use(b.latitude, b.latitude_ind),
        soci::use(b.longitude, b.longitude_ind), soci::use(b.active), soci::use(t);
  });
  return l;
}

bool LocationsRepository::update(const std::string& org_id, const Location& l) const {
  Bound b(l);
  return db_.with_session([&](soci::session& sql) {
    soci::statement st =
        (sql.prepare << "UPDATE locations SET name = :name, address = :address, timezone = :tz, "
                        "latitude = :lat, longitude = :lon, active = :active "
                        "WHERE org_id = :org AND id = :id",
         soci::use(l.name), soci::use(b.address, b.address_ind),
         soci::use(b.timezone, b.timezone_ind), soci::use(b.latitude, b.latitude_ind),
         soci::use(b.longitude, b.longitude_ind), soci::use(b.active), soci::use(org_id),
         soci::use(l.id));
    st.execute(true);
    // Zero affected rows means no location with this id in this organisation, which callers report
    // as not found.
    return st.get_affected_rows() > 0;
  });
}

}  // namespace tandor::locations
