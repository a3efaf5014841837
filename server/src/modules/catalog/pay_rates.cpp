/*
 * Keeps the staff pay-rate history in the pay_rates table through SOCI. query is the one reader,
 * filtered by organisation and optionally by staff member, and it joins in the staff and skill
 * names. list_org and list_staff sort its rows in memory with name_compare, not in SQL. save
 * upserts within a transaction, then reads the row back through query to learn whether it was new.
 * adjust_all loads the rates in force, lets rates::plan_bulk_adjustment compute new ones, and
 * writes all of them or none in a single transaction.
 */
#include "modules/catalog/pay_rates.hpp"

#include <fmt/format.h>
#include <soci/soci.h>

#include <algorithm>
#include <map>

#include "http/api_error.hpp"
#include "modules/catalog/name_order.hpp"
#include "modules/catalog/skills.hpp"
#include "rates/bulk_adjustment.hpp"
#include "util/ids.hpp"

namespace tandor::catalog {

namespace {

// Inner joins: a rate whose staff or skill row is missing does not appear in any list.
constexpr const char* kSelect =
    "SELECT p.id, p.staff_id, st.full_name, p.skill_id, sk.name, p.rate_cents, p.effective_date "
    "FROM pay_rates p JOIN staff st ON st.id = p.staff_id JOIN skills sk ON sk.id = p.skill_id "
    "WHERE p.org_id = :org";

// Inserts an entry or replaces the rate of the one on the same date; the
// unique key settles two writers racing for one date.
constexpr const char* kUpsert =
    "INSERT INTO pay_rates (id, org_id, staff_id, skill_id, rate_cents, effective_date, "
    "created_at) VALUES (:id, :org, :staff, :skill, :cents, :date, :t) "
    "ON CONFLICT (staff_id, skill_id, effective_date) DO UPDATE SET rate_cents = "
    "excluded.rate_cents";

// yyyy-MM-dd texts compare in date order, so "2026-03-01" against "2025-12-01" gives -1 and the
// newer date sorts first.
int newest_first(const std::string& a, const std::string& b) { return a > b ? -1 : a < b ? 1 : 0; }

}  // namespace

// Built statement by statement because the number of bound values depends on whether staff_id is
// given.
std::vector<PayRate> PayRatesRepository::query(const std::string& org_id,
                                               const std::optional<std::string>& staff_id) const {
  std::vector<PayRate> out;
  db_.with_session([&](soci::session& sql) {
    // One PayRate buffer receives each fetched row and is copied into out, so it is reused across
    // rows.
    PayRate r;
    long long cents = 0;
    // Declared outside the if because soci::use binds by reference, and the value must still exist
    // when execute runs.
    const std::string staff = staff_id.value_or("");
    soci::statement st(sql);
    st.exchange(soci::into(r.id));
    st.exchange(soci::into(r.staff_id));
    st.exchange(soci::into(r.staff_name));
    st.exchange(soci::into(r.skill_id));
    st.exchange(soci::into(r.skill_name));
    st.exchange(soci::into(cents));
    st.exchange(soci::into(r.effective_date));
    st.exchange(soci::use(org_id));
    // Bound after org_id to match the order of :org and :staff in the query text.
    if (staff_id) st.exchange(soci::use(staff));
    st.alloc();
    st.prepare(std::string(kSelect) + (staff_id ? " AND p.staff_id = :staff" : ""));
    st.define_and_bind();
    st.execute();
    while (st.fetch()) {
      r.cents = cents;
      out.push_back(r);
    }
  });
  return out;
}

std::vector<PayRate> PayRatesRepository::list_org(const std::string& org_id) const {
  auto out = query(org_id, std::nullopt);
  std::sort(out.begin(), out.end(), [](const PayRate& a, const PayRate& b) {
    if (const int c = name_compare(a.staff_name, b.staff_name)) return c < 0;
    // Two staff members with the same name stay grouped apart by id; the final id tie-break gives
    // every row a fixed position.
    if (a.staff_id != b.staff_id) return a.staff_id < b.staff_id;
    if (const int c = name_compare(a.skill_name, b.skill_name)) return c < 0;
    if (const int c = newest_first(a.effective_date, b.effective_date)) return c < 0;
    return a.id < b.id;
  });
  return out;
}

std::vector<PayRate> PayRatesRepository::list_staff(const std::string& org_id,
                                                    const std::string& staff_id) const {
  auto out = query(org_id, staff_id);
  std::sort(out.begin(), out.end(), [](const PayRate& a, const PayRate& b) {
    if (const int c = name_compare(a.skill_name, b.skill_name)) return c < 0;
    if (a.skill_id != b.skill_id) return a.skill_id < b.skill_id;
    if (const int c = newest_first(a.effective_date, b.effective_date)) return c < 0;
    return a.id < b.id;
  });
  return out;
}

SavedPayRate PayRatesRepository::save(const std::string& org_id, const std::string& staff_id,
                                      const std::string& skill_id, rates::Cents cents,
                                      const std::string& date, EpochMs now) const {
  // The new id is stored only if the upsert inserts; a replace keeps the existing row's id.
  const auto new_id = new_uuid();
  const long long c = cents;
  const long long t = now;
  const auto id = db_.in_transaction([&](soci::session& sql) {
    // A skill outside the organisation throws here, inside the transaction, so nothing is written.
    require_org_skills(sql, org_id, {skill_id}, "skill_id");
    sql << kUpsert, soci::use(new_id), soci::use(org_id), soci::use(staff_id), soci::use(skill_id),
        soci::use(c), soci::use(date), soci::use(t);
    std::string saved;
    // Finds whichever row now holds the date, e.g. an existing row X on 2026-03-01 gives back X,
    // and created is then false.
    sql << "SELECT id FROM pay_rates WHERE staff_id = :staff AND skill_id = :skill "
           "AND effective_date = :date",
        soci::into(saved), soci::use(staff_id), soci::use(skill_id), soci::use(date);
    return saved;
  });
  // The read-back runs after the transaction, through query, so the reply carries the staff and
  // skill names.
  for (auto& r : query(org_id, staff_id)) {
    if (r.id == id) return {std::move(r), id == new_id};
  }
  throw std::runtime_error("a saved pay rate could not be read back");
}

bool PayRatesRepository::remove(const std::string& org_id, const std::string& id) const {
  // The org_id condition makes another organisation's id delete nothing and return false.
  return db_.with_session([&](soci::session& sql) {
    soci::statement st = (sql.prepare << "DELETE FROM pay_rates WHERE org_id = :org AND id = :id",
                          soci::use(org_id), soci::use(id));
    st.execute(true);
    return st.get_affected_rows() > 0;
  });
}

int PayRatesRepository::adjust_all(const std::string& org_id, const std::string& skill_id,
                                   rates::Cents delta, const std::string& date,
                                   EpochMs now) const {
  const long long t = now;
  return db_.in_transaction([&](soci::session& sql) {
    // Entries on or before the date of the active staff members: enough to
    // know the rate in force on it.
    std::map<std::string, std::vector<rates::RateEntry>> by_staff;
    {
      std::string staff_id, effective_date;
      long long cents = 0;
      // org_id is bound twice, as :org for the rate and :org2 for the staff member, one value for
      // each placeholder.
      soci::statement st =
          (sql.prepare << "SELECT p.staff_id, p.effective_date, p.rate_cents FROM pay_rates p "
                          "JOIN staff s ON s.id = p.staff_id "
                          "WHERE p.org_id = :org AND p.skill_id = :skill AND s.org_id = :org2 "
                          "AND s.active = 1 AND p.effective_date <= :date",
           soci::into(staff_id), soci::into(effective_date), soci::into(cents),
           soci::use(org_id), soci::use(skill_id), soci::use(org_id), soci::use(date));
      st.execute();
      while (st.fetch()) by_staff[staff_id].push_back({effective_date, cents});
    }
    std::vector<rates::StaffRateHistory> histories;
    histories.reserve(by_staff.size());
    for (auto& [staff_id, entries] : by_staff) {
      histories.push_back({staff_id, rates::RateHistory(std::move(entries))});
    }
    // plan_bulk_adjustment receives the full history of each staff member up to the date and
    // reports how many would go below zero.
    const auto plan = rates::plan_bulk_adjustment(histories, delta, date);
    if (plan.below_zero > 0) {
      // Throwing inside in_transaction leaves every rate untouched, even those that would have
      // stayed positive.
      throw bad_request(fmt::format(
          "This change would take {} staff member{} below zero; nothing was changed.", plan.below_zero,
          plan.below_zero == 1 ? "" : "s"));
    }
    std::string id, staff_id;
    long long cents = 0;
    // Prepared once and bound by reference to id, staff_id and cents, which the loop sets again
    // before each execute.
    soci::statement upsert = (sql.prepare << kUpsert, soci::use(id), soci::use(org_id),
                              soci::use(staff_id), soci::use(skill_id), soci::use(cents),
                              soci::use(date), soci::use(t));
    for (const auto& p : plan.rates) {
      id = new_uuid();
      staff_id = p.staff_id;
      cents = p.cents;
      // A staff member who already has an entry dated `date` has that rate replaced, and the fresh
      // id goes unused.
      upsert.execute(true);
    }
    // Counts entries written, whether inserted or replaced; 0 when no active staff member had a
    // rate for the skill.
    return static_cast<int>(plan.rates.size());
  });
}

}  // namespace tandor::catalog
