/*
 * Tests Throttle against a freshly migrated SQLite database and a hand-moved clock. take() records
 * one event per limit for its scope and subject, and if any limit's window is already full it
 * refuses and leaves none of that call's events. record, clear, refund and prune edit events
 * directly. take_or_refuse wraps take in tickets that are refunded unless kept and throws a 429 on
 * refusal, and SignInAttempt applies the sign-in limits. events() counts the rows for a scope
 * straight from throttle_events.
 */
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <atomic>
#include <thread>
#include <vector>

#include "auth/rate_limits.hpp"
#include "auth/sign_in_throttle.hpp"
#include "auth/throttle.hpp"
#include "http/api_error.hpp"
#include "test_database.hpp"

namespace tandor {
namespace {

class ThrottleTest : public ::testing::Test {
 protected:
  long long events(const std::string& scope) {
    long long n = 0;
    t.db().with_session([&](soci::session& sql) {
      sql << "SELECT COUNT(*) FROM throttle_events WHERE scope = :s", soci::into(n), soci::use(scope);
    });
    return n;
  }

  // Members start in declaration order, so t and clock exist before throttle's initializer uses
  // them.
  test::TestDatabase t;
  test::ManualClock clock;
  Throttle throttle{t.db(), clock};
};

// Sixteen threads race against a limit of 5 per minute. Exactly 5 passing shows that counting and
// recording happen as one step.
TEST_F(ThrottleTest, SimultaneousTakesPassNoMoreThanTheLimit) {
  std::atomic<int> passed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 16; ++i) {
    threads.emplace_back([&] {
      if (!throttle.take({{"s", "k", 5, 60'000}}).refused_limit) ++passed;
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(passed.load(), 5);
  EXPECT_EQ(events("s"), 5) << "refused takes leave no event behind";
}

// Events are taken at 0 s and 10 s. At 15 s, limit a is full and refused_limit is 1, its position
// in the list. Retry is 0+60,000−15,000=45,000 ms, and the event recorded for b is removed. At 60
// s the event from 0 s has left the window.
TEST_F(ThrottleTest, RefusalNamesTheFullLimitAndWhenItHasRoom) {
  ASSERT_FALSE(throttle.take({{"a", "k", 2, 60'000}}).refused_limit);
  clock.now += 10'000;
  ASSERT_FALSE(throttle.take({{"a", "k", 2, 60'000}}).refused_limit);
  clock.now += 5'000;
  const auto r = throttle.take({{"b", "k", 9, 60'000}, {"a", "k", 2, 60'000}});
  ASSERT_TRUE(r.refused_limit);
  EXPECT_EQ(*r.refused_limit, 1u);
  EXPECT_EQ(r.retry_after_ms, 45'000) << "the oldest counted event leaves the window then";
  EXPECT_EQ(events("b"), 0) << "the other limit's event was taken back too";

  clock.now += 45'000;
  EXPECT_FALSE(throttle.take({{"a", "k", 2, 60'000}}).refused_limit) << "the window slid on";
}

// k gets an event from record at 0 s and one from take at 1 s, so the next take is refused. At
// 60.5 s the event from 0 s is 60,500 ms old, outside the window, leaving one event, so the take
// passes.
TEST_F(ThrottleTest, CountsPerSubjectWithinTheWindowOnly) {
  const ThrottleLimit two{"s", "k", 2, 60'000};
  throttle.record("s", "k");
  clock.now += 1000;
  throttle.record("s", "other");
  EXPECT_FALSE(throttle.take({two}).refused_limit) << "another subject does not count";
  EXPECT_TRUE(throttle.take({two}).refused_limit);
  clock.now += 59'500;
  EXPECT_FALSE(throttle.take({two}).refused_limit) << "the first event left the window";
  throttle.clear("s", "k");
  EXPECT_EQ(events("s"), 1) << "clear leaves other subjects";
}

// refund removes exactly the events that a take returned, not every event for the subject.
TEST_F(ThrottleTest, RefundTakesBackOnlyThatRequestsEvents) {
  const auto first = throttle.take({{"s", "k", 10, 60'000}});
  const auto second = throttle.take({{"s", "k", 10, 60'000}});
  throttle.refund(first.events);
  EXPECT_EQ(events("s"), 1);
  throttle.refund(second.events);
  EXPECT_EQ(events("s"), 0);
}

TEST_F(ThrottleTest, TicketsGoBackUnlessKept) {
  { auto tickets = take_or_refuse(throttle, {limit_check("s", "k", {3, 60'000}, "Full.")}); }
  EXPECT_EQ(events("s"), 0);
  take_or_refuse(throttle, {limit_check("s", "k", {3, 60'000}, "Full.")}).keep();
  EXPECT_EQ(events("s"), 1);
}

TEST_F(ThrottleTest, TakeOrRefuseThrows429WithRetryAfterInWholeSeconds) {
  const RateLimit one_a_minute{1, 60'000};
  take_or_refuse(throttle, {limit_check("s", "k", one_a_minute, "Full.")}).keep();
  clock.now += 500;
  try {
    take_or_refuse(throttle, {limit_check("s", "k", one_a_minute, "Full.")});
    FAIL() << "not refused";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.status(), 429u);
    EXPECT_STREQ(e.what(), "Full.");
    // The reply carries exactly one header, Retry-After, in whole seconds rounded up.
    EXPECT_EQ(e.retry_after_seconds(), 60) << "59.5 s rounded up";
    const auto reply = error_reply(e);
    ASSERT_EQ(reply.headers.size(), 1u);
    EXPECT_EQ(reply.headers[0], (std::pair<std::string, std::string>{"Retry-After", "60"}));
  }
}

// The overall limits (every client together) cannot be reached from one test
// client without thousands of requests; here they run with small numbers.
TEST_F(ThrottleTest, SignInOverallLimitCountsEveryClient) {
  RateLimits limits;
  // Three successful sign-ins from different addresses and clients fill the overall limit, so the
  // fourth attempt is refused in its constructor.
  limits.sign_ins_overall = {3, 60'000};
  for (int i = 0; i < 3; ++i) {
    SignInAttempt a(throttle, limits, kAccountSignIn, "a" + std::to_string(i) + "@x.co",
                    "10.0.0." + std::to_string(i));
    a.succeeded();
  }
  try {
    SignInAttempt a(throttle, limits, kAccountSignIn, "z@x.co", "10.0.0.9");
    FAIL() << "not refused";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.status(), 429u);
    EXPECT_GT(e.retry_after_seconds(), 0);
  }
  EXPECT_EQ(events(kLoginAddressScope), 0) << "nothing of the refused attempt is left";
}

TEST_F(ThrottleTest, SignInFailuresCountOnlyWrongPasswords) {
  // With default limits, one failed, one succeeded and one undecided attempt are made. Only the
  // failure stays in the client failure scope, every attempt stays in attempts_by_client, and
  // nothing stays in the address scope.
  const RateLimits limits;
  {
    SignInAttempt a(throttle, limits, kAccountSignIn, "a@x.co", "10.0.0.1");
    a.failed();
  }
  {
    SignInAttempt a(throttle, limits, kAccountSignIn, "a@x.co", "10.0.0.1");
    a.succeeded();
  }
  { SignInAttempt undecided(throttle, limits, kAccountSignIn, "a@x.co", "10.0.0.1"); }
  EXPECT_EQ(events(kLoginAddressScope), 0);
  EXPECT_EQ(events(kLoginClientScope), 1) << "the failure stays counted for the client";
  EXPECT_EQ(events(kAccountSignIn.attempts_by_client), 3) << "every attempt counts as one";
}

TEST_F(ThrottleTest, PruneDropsOnlyOldEvents) {
  throttle.record("s", "old");
  // The first event is older than the retention period when prune runs, so only it is dropped.
  clock.now += kThrottleRetentionMs + 1;
  throttle.record("s", "new");
  throttle.prune(kThrottleRetentionMs);
  EXPECT_EQ(events("s"), 1);
}

}  // namespace
}  // namespace tandor
