// A staff member's explanation of a missed shift: only their own flag, only
// known reason codes, the managers told, and refusals that write nothing.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <nlohmann/json.hpp>

#include "http/api_error.hpp"
#include "modules/attendance/missed_shifts.hpp"
#include "test_database.hpp"

namespace tandor {
namespace {

class MissedShiftExplanation : public ::testing::Test {
 protected:
  void SetUp() override {
    db().with_session([](soci::session& sql) {
      sql << "INSERT INTO organisations (id, name, created_at) VALUES ('org-a', 'Org', 0), ('org-b', 'Org', 0)";
      // soci::use binds references: every bound value is a named local.
      const auto user = [&](const std::string& id, const std::string& org, const std::string& role) {
        const std::string email = id + "@x.test";
        sql << "INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, created_at) "
               "VALUES (:id, :org, :e, :k, :n, 'x', :role, 0)",
            soci::use(id), soci::use(org), soci::use(email), soci::use(email), soci::use(id), soci::use(role);
      };
      user("owner-a", "org-a", "owner");
      user("manager-a", "org-a", "manager");
      user("scheduler-a", "org-a", "scheduler");
      user("login-ann", "org-a", "staff");
      sql << "INSERT INTO staff (id, org_id, full_name, user_id, created_at, updated_at) VALUES "
             "('ann', 'org-a', 'Ann Example', 'login-ann', 0, 0), ('bob', 'org-a', 'Bob Example', NULL, 0, 0)";
      sql << "INSERT INTO shifts (id, org_id, start_at, end_at, status, created_at, updated_at) VALUES "
             "('shift-1', 'org-a', 1000, 2000, 'missed', 0, 0)";
      sql << "INSERT INTO shift_no_shows (id, shift_id, staff_id, org_id, created_at) VALUES "
             "('flag-ann', 'shift-1', 'ann', 'org-a', 3000), ('flag-bob', 'shift-1', 'bob', 'org-a', 3000)";
    });
  }

  Database& db() { return database_.db(); }
  long long count(const std::string& text) {
    long long n = 0;
    db().with_session([&](soci::session& sql) { sql << text, soci::into(n); });
    return n;
  }
  int status_of(const std::function<void()>& call) {
    try {
      call();
    } catch (const ApiError& e) {
      return static_cast<int>(e.status());
    }
    return 200;
  }

  test::TestDatabase database_;
};

TEST_F(MissedShiftExplanation, RecordsTheReasonAndTellsTheManagers) {
  const auto row = nlohmann::json::parse(attendance::explain_missed_shift(
      db(), "org-a", "ann", "flag-ann", "transport", std::string("The bus never came"), 5000));
  EXPECT_EQ(row["staff_reason_code"], "transport");
  EXPECT_EQ(row["staff_reason"], "The bus never came");
  EXPECT_EQ(row["staff_responded_at"], "1970-01-01T00:00:05.000Z");
  EXPECT_EQ(row["resolution"], "pending");
  EXPECT_EQ(count("SELECT COUNT(*) FROM notifications WHERE title = 'Missed shift explained' AND "
                  "user_id IN ('owner-a', 'manager-a')"),
            2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM notifications WHERE user_id IN ('scheduler-a', 'login-ann')"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM audit_log WHERE record_id = 'flag-ann' AND action = 'updated' "
                  "AND actor_name = 'Ann Example' AND actor_user_id = 'login-ann'"),
            1);
}

TEST_F(MissedShiftExplanation, MayBeGivenAgainWithoutAText) {
  attendance::explain_missed_shift(db(), "org-a", "ann", "flag-ann", "sick", std::string("Flu"), 5000);
  const auto row = nlohmann::json::parse(
      attendance::explain_missed_shift(db(), "org-a", "ann", "flag-ann", "other", std::nullopt, 6000));
  EXPECT_EQ(row["staff_reason_code"], "other");
  EXPECT_TRUE(row["staff_reason"].is_null());
}

TEST_F(MissedShiftExplanation, RefusalsWriteNothing) {
  struct Case {
    const char* name;
    const char* org;
    const char* staff;
    const char* flag;
    const char* code;
    std::optional<std::string> reason;
    int status;
  };
  const Case cases[] = {
      {"an unknown reason code", "org-a", "ann", "flag-ann", "overslept", std::nullopt, 400},
      {"a reason too long", "org-a", "ann", "flag-ann", "other", std::string(1001, 'x'), 400},
      {"someone else's flag", "org-a", "ann", "flag-bob", "sick", std::nullopt, 404},
      {"a flag that does not exist", "org-a", "ann", "flag-none", "sick", std::nullopt, 404},
      {"another organisation", "org-b", "ann", "flag-ann", "sick", std::nullopt, 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(status_of([&] {
                attendance::explain_missed_shift(db(), c.org, c.staff, c.flag, c.code, c.reason, 5000);
              }),
              c.status);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shift_no_shows WHERE staff_responded_at IS NOT NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM notifications"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_log"), 0);
  }
}

}  // namespace
}  // namespace tandor
