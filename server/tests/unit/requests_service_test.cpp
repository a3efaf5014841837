// The staff-side request rules, through the service functions the staff paths
// call: claims with the policy's auto-approve, expiry of claims on started
// shifts, swaps from request to approval, and time-off requests.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "http/api_error.hpp"
#include "modules/requests/claims.hpp"
#include "modules/requests/swaps.hpp"
#include "modules/requests/time_off.hpp"
#include "test_database.hpp"

namespace tandor::requests {
namespace {

// Durations and instants are milliseconds (EpochMs).
constexpr EpochMs kHour = 3'600'000;
// A fixed 86,400,000 ms; the tests below add it to kNow with no zone.
constexpr EpochMs kDay = 24 * kHour;
// 1'800'000'000'000 is Friday 15 January 2027, 08:00 UTC.
constexpr EpochMs kNow = 1'800'000'000'000;

// gtest builds a new fixture, and with it a new TestDatabase, for each test. SetUp seeds two
// organisations, an owner user and three staff in o1. o2 exists only to check the org filter on
// expiry.
class RequestRules : public ::testing::Test {
 protected:
  test::TestDatabase tdb;

  void SetUp() override {
    exec("INSERT INTO organisations (id, name, created_at) VALUES ('o1', 'Org', 0)");
    exec("INSERT INTO organisations (id, name, created_at) VALUES ('o2', 'Other', 0)");
    exec("INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, created_at) "
         "VALUES ('owner', 'o1', 'o@x.test', 'o@x.test', 'Owner', 'x', 'owner', 0)");
    for (const char* s : {"ann", "bob", "cat"}) staff(s);
  }

  // Runs one statement in a session borrowed through with_session.
  void exec(const std::string& text) {
    tdb.db().with_session([&](soci::session& sql) { sql << text; });
  }
  // Reads a single integer from the first row; it also reads a 0/1 column such as open_for_pickup.
  long long count(const std::string& text) {
    long long n = 0;
    tdb.db().with_session([&](soci::session& sql) { sql << text, soci::into(n); });
    return n;
  }
  std::string text(const std::string& query) {
    std::string v;
    tdb.db().with_session([&](soci::session& sql) { sql << query, soci::into(v); });
    return v;
  }
  // The staff id doubles as the full name.
  void staff(const std::string& id, const std::string& org = "o1") {
    exec("INSERT INTO staff (id, org_id, full_name, created_at, updated_at) VALUES ('" + id + "', '" + org +
         "', '" + id + "', 0, 0)");
  }
  // The end is start + hours * kHour. Shifts are always in o1 and are published and open for
  // pickup unless told otherwise.
  void shift(const std::string& id, EpochMs start, EpochMs hours, bool open = true,
             const std::string& status = "published") {
    exec("INSERT INTO shifts (id, org_id, start_at, end_at, status, open_for_pickup, created_at, updated_at) "
         "VALUES ('" + id + "', 'o1', " + std::to_string(start) + ", " + std::to_string(start + hours * kHour) +
         ", '" + status + "', " + (open ? "1" : "0") + ", 0, 0)");
  }
  // The assignment id is the shift id followed by the staff id.
  void assign(const std::string& shift_id, const std::string& staff_id) {
    exec("INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at) VALUES ('" + shift_id +
         staff_id + "', 'o1', '" + shift_id + "', '" + staff_id + "', 0)");
  }
  // Inserts positional rows into shift_policies and work_settings. weekly_limit is the weekly hour
  // limit the auto-approve tests measure claims against.
  void auto_approve(double weekly_limit = 40) {
    exec("INSERT INTO shift_policies VALUES ('o1', 0, 0, 0, 1, 1, 15, 10, 0)");
    exec("INSERT INTO work_settings VALUES ('o1', " + std::to_string(weekly_limit) + ", 1.5, 0, 0)");
  }
  template <class F>
  auto tx(F&& f) {
    return tdb.db().in_transaction(std::forward<F>(f));
  }
  // Returns the new claim's id, using kNow unless a time is given.
  std::string claim(const std::string& staff_id, const std::string& shift_id, EpochMs now = kNow) {
    return tx([&](soci::session& sql) { return create_claim(sql, "o1", staff_id, shift_id, std::nullopt, now); });
  }
  // The status an ApiError carries, or 0 when f throws none.
  template <class F>
  unsigned refusal(F&& f) {
    // The transaction's result is dropped. Only ApiError is caught, so any other exception still
    // fails the test.
    try {
      tx(std::forward<F>(f));
    } catch (const ApiError& e) {
      return e.status();
    }
    return 0;
  }
};

// With no policy rows the claim stays pending, nobody is assigned, and the owner gets exactly one
// notification.
TEST_F(RequestRules, ClaimWaitsForTheOfficeWithoutAutoApprove) {
  shift("s1", kNow + 2 * kDay, 8);
  const auto id = claim("ann", "s1");
  EXPECT_EQ(text("SELECT status FROM shift_claims WHERE id = '" + id + "'"), "pending");
  EXPECT_EQ(count("SELECT COUNT(*) FROM shift_assignments"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM notifications WHERE user_id = 'owner'"), 1);
}

// After auto-approval the shift is assigned and no longer open for pickup, so a second claim gets
// 409. COALESCE maps the audit row's null actor_name to 'service'.
TEST_F(RequestRules, AutoApproveGivesTheShiftToTheFirstEligibleClaim) {
  auto_approve();
  shift("s1", kNow + 2 * kDay, 8);
  const auto first = claim("ann", "s1");
  EXPECT_EQ(text("SELECT status FROM shift_claims WHERE id = '" + first + "'"), "approved");
  EXPECT_EQ(count("SELECT COUNT(*) FROM shift_assignments WHERE shift_id = 's1' AND staff_id = 'ann'"), 1);
  EXPECT_EQ(count("SELECT open_for_pickup FROM shifts WHERE id = 's1'"), 0);
  // Approved by the service itself (no actor).
  EXPECT_EQ(text("SELECT COALESCE(actor_name, 'service') FROM audit_log WHERE action = 'approved' "
                 "AND record_id = '" + first + "'"),
            "service");
  EXPECT_EQ(refusal([&](soci::session& sql) { create_claim(sql, "o1", "bob", "s1", std::nullopt, kNow); }), 409u);
}

// kNow is a Friday, so +1 day is Saturday and +2 days is Sunday, both in the same Monday-to-Sunday
// week. The staff id ann already holds 8 hours, and 8 + 4 = 12 is over 10, so that claim stays
// pending. Once the shift goes to another claimant, the pending claim is declined.
TEST_F(RequestRules, AutoApproveLeavesAClaimPastTheWeeklyLimitToAManager) {
  auto_approve(10);
  shift("held", kNow + 1 * kDay, 8, false);  // Saturday: same Monday-to-Sunday week
  assign("held", "ann");
  shift("s1", kNow + 2 * kDay, 4);  // Sunday: 8 + 4 > 10
  const auto over = claim("ann", "s1");
  EXPECT_EQ(text("SELECT status FROM shift_claims WHERE id = '" + over + "'"), "pending");
  const auto within = claim("bob", "s1");  // no other hours: approved at once
  EXPECT_EQ(text("SELECT status FROM shift_claims WHERE id = '" + within + "'"), "approved");
  EXPECT_EQ(text("SELECT status FROM shift_claims WHERE id = '" + over + "'"), "declined");
}

// A draft shift, a shift closed for pickup, a shift that started an hour ago, and a repeat claim
// on an already-claimed shift each give 409. An unknown shift gives 404. Only the first claim is
// stored.
TEST_F(RequestRules, ClaimsAreRefusedOnShiftsThatAreNotOpen) {
  shift("draft", kNow + kDay, 4, true, "draft");
  shift("closed", kNow + kDay, 4, false);
  shift("started", kNow - kHour, 4);
  shift("open", kNow + kDay, 4);
  claim("ann", "open");
  for (const char* s : {"draft", "closed", "started", "open"}) {
    EXPECT_EQ(refusal([&](soci::session& sql) { create_claim(sql, "o1", "ann", s, std::nullopt, kNow); }), 409u) << s;
  }
  EXPECT_EQ(refusal([&](soci::session& sql) { create_claim(sql, "o1", "ann", "nope", std::nullopt, kNow); }), 404u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM shift_claims"), 1);
}

// A claim counts as expired once its shift's start is reached: at kNow + kHour the claim on "soon"
// expires, even though the shift starts at exactly that moment.
TEST_F(RequestRules, ClaimsOnStartedShiftsExpire) {
  shift("soon", kNow + kHour, 4);
  shift("later", kNow + kDay, 4);
  const auto a = claim("ann", "soon");
  const auto b = claim("bob", "later");
  // Scoped to o2, nothing expires even two hours later, because both claims belong to o1.
  EXPECT_EQ(tx([&](soci::session& sql) { return expire_started_claims(sql, "o2", kNow + 2 * kHour); }), 0);
  // std::nullopt covers every organisation.
  EXPECT_EQ(tx([&](soci::session& sql) { return expire_started_claims(sql, std::nullopt, kNow + kHour); }), 1);
  // Run again, the same claim is not counted twice, since it is already expired.
  EXPECT_EQ(tx([&](soci::session& sql) { return expire_started_claims(sql, "o1", kNow + kHour); }), 0);
  EXPECT_EQ(text("SELECT status FROM shift_claims WHERE id = '" + a + "'"), "expired");
  EXPECT_EQ(text("SELECT status FROM shift_claims WHERE id = '" + b + "'"), "pending");
}

// A staff member not assigned to the shift gets 409. Naming oneself as the target gets 400. The
// request that succeeds names no target, so another staff member can accept it. After the manager
// approves, the assignment moves to the acceptor, and the requester can no longer withdraw.
TEST_F(RequestRules, SwapFromRequestToApproval) {
  shift("s1", kNow + kDay, 8, false);
  assign("s1", "ann");
  EXPECT_EQ(refusal([&](soci::session& sql) { request_swap(sql, "o1", "bob", "s1", "cat", std::nullopt, kNow); }), 409u);
  EXPECT_EQ(refusal([&](soci::session& sql) { request_swap(sql, "o1", "ann", "s1", "ann", std::nullopt, kNow); }), 400u);
  const auto id = tx([&](soci::session& sql) { return request_swap(sql, "o1", "ann", "s1", std::nullopt, std::string("Exam"), kNow); });
  EXPECT_EQ(refusal([&](soci::session& sql) { accept_swap(sql, "o1", "ann", id, kNow); }), 404u);  // not their own
  tx([&](soci::session& sql) { accept_swap(sql, "o1", "bob", id, kNow); });
  EXPECT_EQ(text("SELECT status || ' ' || target_staff_id FROM swap_requests WHERE id = '" + id + "'"),
            "accepted_by_staff bob");
  tx([&](soci::session& sql) { approve_swap(sql, "o1", id, {std::string("owner"), std::string("Owner")}, kNow); });
  EXPECT_EQ(text("SELECT staff_id FROM shift_assignments WHERE shift_id = 's1'"), "bob");
  EXPECT_EQ(refusal([&](soci::session& sql) { withdraw_swap(sql, "o1", "ann", id, kNow); }), 409u);
}

// kNow falls on 15 January 2027, so that is "today". Refusals: an unknown kind, a first day before
// today, a last day before the first, and a date that does not exist each give 400. A request
// overlapping held days (22 January) gives 409.
TEST_F(RequestRules, TimeOffInWholeDaysFromToday) {
  const auto request = [&](const std::string& kind, const std::string& first, const std::string& last) {
    return tx([&](soci::session& sql) { return request_time_off(sql, "o1", "ann", kind, first, last, std::nullopt, kNow); });
  };
  const auto refused = [&](const std::string& kind, const std::string& first, const std::string& last) {
    return refusal([&](soci::session& sql) { request_time_off(sql, "o1", "ann", kind, first, last, std::nullopt, kNow); });
  };
  EXPECT_EQ(refused("holiday", "2027-01-20", "2027-01-20"), 400u);
  EXPECT_EQ(refused("vacation", "2027-01-14", "2027-01-15"), 400u);  // yesterday
  EXPECT_EQ(refused("vacation", "2027-01-20", "2027-01-19"), 400u);
  EXPECT_EQ(refused("vacation", "2027-02-30", "2027-03-01"), 400u);
  const auto today = request("sick", "2027-01-15", "2027-01-15");
  const auto later = request("vacation", "2027-01-20", "2027-01-22");
  EXPECT_EQ(refused("personal", "2027-01-22", "2027-01-25"), 409u);
  // Approved as the system actor, so later withdrawal depends on the date.
  tx([&](soci::session& sql) { approve_time_off(sql, "o1", later, std::nullopt, AuditActor::system(), kNow); });
  // Withdraw: pending any time, approved only before its first day.
  tx([&](soci::session& sql) { withdraw_time_off(sql, "o1", "ann", today, kNow); });
  // kNow + 5 * kDay is 08:00 on 20 January, the request's first day. The first day itself is
  // already too late to withdraw an approved request.
  EXPECT_EQ(refusal([&](soci::session& sql) { withdraw_time_off(sql, "o1", "ann", later, kNow + 5 * kDay); }), 409u);
  tx([&](soci::session& sql) { withdraw_time_off(sql, "o1", "ann", later, kNow); });
  // Both withdrawn requests, one pending and one approved, end up with status 'cancelled'.
  EXPECT_EQ(count("SELECT COUNT(*) FROM time_off_requests WHERE status = 'cancelled'"), 2);
  // A withdrawn request no longer blocks its days.
  request("personal", "2027-01-22", "2027-01-25");
}

}  // namespace
}  // namespace tandor::requests
