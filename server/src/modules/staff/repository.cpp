/*
 * Reads and writes staff rows, their skill links and weekly availability through SOCI, each public
 * method borrowing a session from the Database through with_session or, for multi-statement
 * writes, in_transaction. Rows come back through StaffRow, whose indicators turn SQL NULLs into
 * empty optionals. load_one then builds a member with its skills sorted, so find, create and
 * update return a record in the same shape. create and update re-read the row through load_one in
 * the same transaction, so the returned record already shows the rewritten skills. Optional text
 * is written through NullableText, which turns an unset optional into SQL NULL.
 */
#include "modules/staff/repository.hpp"

#include <soci/soci.h>

#include <algorithm>

#include "modules/catalog/name_order.hpp"
#include "modules/catalog/skills.hpp"
#include "util/ids.hpp"

namespace tandor::staff {

namespace {

// The column order must match the into() bindings in load_one one for one; the trailing space lets
// a WHERE clause be appended directly.
constexpr const char* kStaffColumns =
    "SELECT id, full_name, email, phone, employment_type, active, user_id FROM staff ";

// Any indicator other than i_ok, including a truncated value, yields nullopt rather than a partial
// string.
std::optional<std::string> nullable(const std::string& value, soci::indicator ind) {
  if (ind != soci::i_ok) return std::nullopt;
  return value;
}

// Holds the string and its indicator together, so soci::use can bind both by reference until the
// statement runs; an empty optional binds "" with i_null, so the column stores NULL.
struct NullableText {
  std::string value;
  soci::indicator ind;
  explicit NullableText(const std::optional<std::string>& v)
      : value(v.value_or("")), ind(v ? soci::i_ok : soci::i_null) {}
};

// One row of the staff columns, bound once per statement.
struct StaffRow {
  // Each field is an into() target; one instance is bound once and refilled by every fetch.
  std::string id, full_name, email, phone, employment_type, user_id;
  soci::indicator email_ind{}, phone_ind{}, type_ind{}, user_ind{};
  int active = 1;

  // skills is left empty here for load_one to fill; any nonzero active counts as true.
  StaffMember value() const {
    return {id,
            full_name,
            nullable(email, email_ind),
            nullable(phone, phone_ind),
            nullable(employment_type, type_ind),
            active != 0,
            {},
            nullable(user_id, user_ind)};
  }
};

// Ties on name_compare fall back to id, so two skills of equal name still come out in a fixed
// order.
void sort_skills(std::vector<catalog::Skill>& skills) {
  std::sort(skills.begin(), skills.end(), [](const catalog::Skill& a, const catalog::Skill& b) {
    if (const int c = catalog::name_compare(a.name, b.name)) return c < 0;
    return a.id < b.id;
  });
}

// Filtering by org_id as well as id means a staff id of another organisation reads as not found
// (nullopt).
std::optional<StaffMember> load_one(soci::session& sql, const std::string& org_id,
                                    const std::string& id) {
  StaffRow r;
  soci::statement st =
      (sql.prepare << std::string(kStaffColumns) + "WHERE org_id = :org AND id = :id",
       soci::into(r.id), soci::into(r.full_name), soci::into(r.email, r.email_ind),
       soci::into(r.phone, r.phone_ind), soci::into(r.employment_type, r.type_ind),
       soci::into(r.active), soci::into(r.user_id, r.user_ind), soci::use(org_id),
       soci::use(id));
  st.execute();
  if (!st.fetch()) return std::nullopt;
  auto member = r.value();
  // Only the first row is used; the remaining rows are drained so the result is finished before
  // the next statement runs on this session.
  while (st.fetch()) {
  }
  // One Skill buffer is refilled by each fetch and copied into the member by push_back.
  catalog::Skill s;
  soci::statement skills =
      (sql.prepare << "SELECT s.id, s.name FROM staff_skills ss JOIN skills s ON s.id = "
                      "ss.skill_id WHERE ss.staff_id = :id",
       soci::into(s.id), soci::into(s.name), soci::use(id));
  skills.execute();
  while (skills.fetch()) member.skills.push_back(s);
  // The query has no ORDER BY, so the order comes from sorting here.
  sort_skills(member.skills);
  return member;
}

// Checks every id against the organisation before touching links, then deletes all links and
// inserts each id, so an empty list clears the member's skills.
void write_skills(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                  const std::vector<std::string>& skill_ids) {
  catalog::require_org_skills(sql, org_id, skill_ids, "skill_ids");
  sql << "DELETE FROM staff_skills WHERE staff_id = :id", soci::use(staff_id);
  for (const auto& skill_id : skill_ids) {
    sql << "INSERT INTO staff_skills (staff_id, skill_id) VALUES (:staff, :skill)",
        soci::use(staff_id), soci::use(skill_id);
  }
}

}  // namespace

std::optional<StaffMember> StaffRepository::find(const std::string& org_id,
                                                 const std::string& id) const {
  // A plain session is enough for a single read; no transaction is opened.
  return db_.with_session([&](soci::session& sql) { return load_one(sql, org_id, id); });
}

bool StaffRepository::exists(const std::string& org_id, const std::string& id) const {
  long long n = 0;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT COUNT(*) FROM staff WHERE org_id = :org AND id = :id", soci::into(n),
        soci::use(org_id), soci::use(id);
  });
  // True for any positive count.
  return n > 0;
}

StaffMember StaffRepository::create(const std::string& org_id, const StaffInput& in,
                                    EpochMs now) const {
  // The id is made before the transaction, so the same value is inserted and then re-read by
  // load_one.
  const auto id = new_uuid();
  NullableText email(in.email), phone(in.phone), type(in.employment_type);
  // EpochMs is bound as long long; the same t fills both :t and :t2, so created_at equals
  // updated_at on a new row.
  const long long t = now;
  return db_.in_transaction([&](soci::session& sql) {
    sql << "INSERT INTO staff (id, org_id, full_name, email, phone, employment_type, active, "
           "user_id, created_at, updated_at) "
           "VALUES (:id, :org, :name, :email, :phone, :type, 1, NULL, :t, :t2)",
        soci::use(id), soci::use(org_id), soci::use(in.full_name),
        soci::use(email.value, email.ind), soci::use(phone.value, phone.ind),
        soci::use(type.value, type.ind), soci::use(t), soci::use(t);
    // With skill_ids unset, no skill links are written and the member starts with none.
    if (in.skill_ids) write_skills(sql, org_id, id, *in.skill_ids);
    // Dereferenced without a check because the row was inserted just above in this transaction.
    return *load_one(sql, org_id, id);
  });
}

std::optional<StaffMember> StaffRepository::update(const std::string& org_id,
                                                   const std::string& id, const StaffInput& in,
                                                   EpochMs now) const {
  // The bound buffers live outside the lambda, so they outlive every statement that uses them.
  NullableText email(in.email), phone(in.phone), type(in.employment_type);
  const long long t = now;
  return db_.in_transaction([&](soci::session& sql) -> std::optional<StaffMember> {
    soci::statement st =
        (sql.prepare << "UPDATE staff SET full_name = :name, email = :email, phone = :phone, "
                        "employment_type = :type, updated_at = :t WHERE org_id = :org AND id = :id",
         soci::use(in.full_name), soci::use(email.value, email.ind),
         soci::use(phone.value, phone.ind), soci::use(type.value, type.ind), soci::use(t),
         soci::use(org_id), soci::use(id));
    // Zero affected rows means this organisation has no row with that id; returning here skips the
    // active and skill writes.
    st.execute(true);
    if (st.get_affected_rows() == 0) return std::nullopt;
    // active is written only when it was sent; unset leaves the stored flag.
    if (in.active) {
      const int active = *in.active ? 1 : 0;
      sql << "UPDATE staff SET active = :active WHERE org_id = :org AND id = :id",
          soci::use(active), soci::use(org_id), soci::use(id);
    }
    // Unset skill_ids keeps the stored links, while a present but empty list clears them.
    if (in.skill_ids) write_skills(sql, org_id, id, *in.skill_ids);
    // Re-read in the same transaction so the reply shows this update's writes.
    return load_one(sql, org_id, id);
  });
}

bool StaffRepository::deactivate(const std::string& org_id, const std::string& id,
                                 EpochMs now) const {
  const long long t = now;
  // Returns false when this organisation has no row with that id.
  return db_.with_session([&](soci::session& sql) {
    soci::statement st =
        (sql.prepare << "UPDATE staff SET active = 0, updated_at = :t "
                        "WHERE org_id = :org AND id = :id",
         soci::use(t), soci::use(org_id), soci::use(id));
    st.execute(true);
    return st.get_affected_rows() > 0;
  });
}

// Takes no organisation id; the routes call require_staff first.
std::vector<AvailabilityWindow> StaffRepository::availability(const std::string& staff_id) const {
  std::vector<AvailabilityWindow> out;
  db_.with_session([&](soci::session& sql) {
    // w is refilled by each fetch; push_back copies it, so out keeps every row in query order.
    AvailabilityWindow w;
    soci::statement st =
        (sql.prepare << "SELECT day_of_week, start_time, end_time FROM staff_availability "
                        "WHERE staff_id = :id ORDER BY day_of_week, start_time",
         soci::into(w.day_of_week), soci::into(w.start_time), soci::into(w.end_time),
         soci::use(staff_id));
    st.execute();
    while (st.fetch()) out.push_back(w);
  });
  return out;
}

void StaffRepository::replace_availability(const std::string& staff_id,
                                           const std::vector<AvailabilityWindow>& week) const {
  // Delete and inserts share one transaction, so a failed insert leaves the previous windows in
  // place; an empty week leaves none.
  db_.in_transaction([&](soci::session& sql) {
    sql << "DELETE FROM staff_availability WHERE staff_id = :id", soci::use(staff_id);
    AvailabilityWindow w;
    // Prepared once with w bound by reference; each assignment to w followed by execute(true)
    // reruns the insert with that window's values.
    soci::statement insert =
        (sql.prepare << "INSERT INTO staff_availability (staff_id, day_of_week, start_time, "
                        "end_time) VALUES (:id, :day, :start, :end)",
         soci::use(staff_id), soci::use(w.day_of_week), soci::use(w.start_time),
         soci::use(w.end_time));
    for (const auto& each : week) {
      w = each;
      insert.execute(true);
    }
  });
}

}  // namespace tandor::staff
