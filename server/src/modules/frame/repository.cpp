/*
 * Reads and updates two organisation settings, the timezone and the clients switch, and reports
 * which kinds of records an organisation already has for onboarding. Each method borrows a session
 * through db_.with_session. The onboarding probes check first that a table exists, then stop at
 * the first matching row.
 */
#include "modules/frame/repository.hpp"

#include <soci/soci.h>

#include "db/schema_probe.hpp"

namespace tandor::frame {

namespace {

// True when `table` exists and holds a row of the organisation. Tables that
// later modules add may not exist yet; they read as empty.
bool any_row(soci::session& sql, Dialect dialect, const std::string& table,
             const std::string& org_id, const std::string& extra_condition = "") {
  // Checked first, so a missing table reads as "no rows" instead of failing the query.
  if (!table_exists(sql, dialect, table)) return false;
  // The inner LIMIT 1 lets the database stop at the first match; the outer COUNT is therefore 0 or
  // 1.
  long long n = 0;
  // `table` and `extra_condition` are fixed texts of this file, never input.
  sql << "SELECT COUNT(*) FROM (SELECT 1 FROM " + table + " WHERE org_id = :org" +
             extra_condition + " LIMIT 1) AS probe",
      soci::into(n), soci::use(org_id);
  return n > 0;
}

}  // namespace

std::string FrameRepository::timezone(const std::string& org_id) const {
  // Stays empty when no organisation has this id.
  std::string zone;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT timezone FROM organisations WHERE id = :id", soci::into(zone), soci::use(org_id);
  });
  return zone;
}

void FrameRepository::set_timezone(const std::string& org_id, const std::string& zone) const {
  db_.with_session([&](soci::session& sql) {
    sql << "UPDATE organisations SET timezone = :z WHERE id = :id", soci::use(zone),
        soci::use(org_id);
  });
}

bool FrameRepository::clients_enabled(const std::string& org_id) const {
  // Starts at 1, so an unknown organisation reads as having clients enabled.
  int enabled = 1;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT clients_enabled FROM organisations WHERE id = :id", soci::into(enabled),
        soci::use(org_id);
  });
  return enabled != 0;
}

void FrameRepository::set_clients_enabled(const std::string& org_id, bool enabled) const {
  const int v = enabled ? 1 : 0;
  db_.with_session([&](soci::session& sql) {
    sql << "UPDATE organisations SET clients_enabled = :v WHERE id = :id", soci::use(v),
        soci::use(org_id);
  });
}

OnboardingFacts FrameRepository::onboarding(const std::string& org_id) const {
  OnboardingFacts f;
  // All six probes share one session.
  db_.with_session([&](soci::session& sql) {
    const auto d = db_.dialect();
    f.has_location = any_row(sql, d, "locations", org_id);
    f.has_service_type = any_row(sql, d, "service_types", org_id);
    f.has_staff = any_row(sql, d, "staff", org_id);
    f.has_client = any_row(sql, d, "clients", org_id);
    f.has_shift = any_row(sql, d, "shifts", org_id);
    // Only managers, schedulers and office users count as team members, so the owner alone gives
    // false.
    f.has_team_member = any_row(sql, d, "users", org_id, " AND role IN ('manager', 'scheduler', 'office_user')");
  });
  return f;
}

}  // namespace tandor::frame
