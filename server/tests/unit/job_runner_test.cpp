/*
 * Tests JobRunner over a test database and a clock set by hand. A job is a row of the jobs table:
 * run_due claims the due rows, leases them, calls the handler registered for their kind and writes
 * the outcome back. The hooks see completion and final failure inside a session. Because the clock
 * moves only when a test moves it, due times, back-off and lease expiry follow exactly from
 * clock.now.
 */
#include "jobs/job_runner.hpp"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "jobs/job_queue.hpp"
#include "test_database.hpp"

namespace tandor::jobs {
namespace {

using test::ManualClock;
using test::TestDatabase;

// One row's columns as the tests read them back. last_error is read with an indicator because the
// column may be NULL.
struct Row {
  std::string status;
  long long run_after = 0;
  int attempts = 0;
  std::string last_error;
  std::string payload;
};

Row row_of(Database& db, const std::string& id) {
  return db.with_session([&](soci::session& sql) {
    Row r;
    soci::indicator err_ind = soci::i_null;
    sql << "SELECT status, run_after, attempts, last_error, payload FROM jobs WHERE id = :id",
        soci::into(r.status), soci::into(r.run_after), soci::into(r.attempts),
        soci::into(r.last_error, err_ind), soci::into(r.payload), soci::use(id);
    return r;
  });
}

// Records what the hooks saw.
struct Hooks {
  std::vector<std::string> completed;
  std::vector<std::string> failed;
  // The hooks capture this, so the Hooks object must outlive the runner using them. Completion
  // records the job's payload, which holds its last checkpoint, and failure records the reason.
  JobHandler with(std::function<Outcome(JobContext&)> run) {
    JobHandler h;
    h.run = std::move(run);
    h.on_completed = [this](soci::session&, const Job& j) { completed.push_back(j.payload); };
    h.on_failed = [this](soci::session&, const Job&, const std::string& reason) { failed.push_back(reason); };
    return h;
  }
};

class JobRunnerTest : public ::testing::Test {
 protected:
  TestDatabase tdb;
  ManualClock clock;
  JobQueue queue{tdb.db(), clock};
  Hooks hooks;
  RunnerOptions options{60'000, 1000, 5};

  // Inserts a queued job with an empty JSON payload and no attempts, due at the current clock,
  // with ids job-1, job-2 and so on.
  std::string enqueue(const std::string& kind = "work") {
    // Jobs of no organisation need no organisation row.
    return tdb.db().with_session([&](soci::session& sql) {
      const std::string id = "job-" + std::to_string(++counter_);
      long long now = clock.now;
      sql << "INSERT INTO jobs (id, org_id, kind, payload, status, run_after, attempts, created_at) "
             "VALUES (:id, NULL, :kind, '{}', 'queued', :now, 0, :now2)",
          soci::use(id), soci::use(kind), soci::use(now), soci::use(now);
      return id;
    });
  }

 private:
  int counter_ = 0;
};

TEST_F(JobRunnerTest, CompletesOnceAndKeepsTheLastCheckpoint) {
  JobRunner runner(tdb.db(), clock, options);
  runner.add_handler("work", hooks.with([&](JobContext& ctx) {
    // The checkpoint replaces the payload inside this transaction, and completion hands that last
    // payload to on_completed. The second run_due finds nothing, because a completed job is not
    // claimed again.
    tdb.db().in_transaction([&](soci::session& sql) { ctx.checkpoint(sql, std::string("{\"n\":2}")); });
    return Outcome::done;
  }));
  const auto id = enqueue();
  EXPECT_EQ(runner.run_due(), 1);
  EXPECT_EQ(runner.run_due(), 0);
  EXPECT_EQ(row_of(tdb.db(), id).status, "completed");
  EXPECT_EQ(hooks.completed, std::vector<std::string>{"{\"n\":2}"});
}

// Each failed attempt waits longer; the fifth fails for good and says so once.
TEST_F(JobRunnerTest, RetriesWithBackOffThenFailsForGood) {
  JobRunner runner(tdb.db(), clock, options);
  runner.add_handler("work", hooks.with([](JobContext&) -> Outcome { throw JobFailure("No luck."); }));
  const auto id = enqueue();
  const long long waits[] = {10'000, 20'000, 40'000, 80'000};
  for (int attempt = 1; attempt <= 4; ++attempt) {
    ASSERT_EQ(runner.run_due(), 1) << attempt;
    const auto r = row_of(tdb.db(), id);
    EXPECT_EQ(r.status, "queued");
    EXPECT_EQ(r.attempts, attempt);
    // Back-off doubles from 10 s, so attempts 1 to 4 wait 10, 20, 40 and 80 s after the failure.
    EXPECT_EQ(r.run_after, clock.now + waits[attempt - 1]);
    EXPECT_EQ(r.last_error, "No luck.");
    EXPECT_EQ(runner.run_due(), 0) << "not due before its back-off";
    // Setting the clock exactly to run_after makes the job due, so a job is due once run_after is
    // no later than now.
    clock.now = r.run_after;
  }
  // The fifth failure is final: the job is marked failed and on_failed fires once, with the
  // handler's message.
  ASSERT_EQ(runner.run_due(), 1);
  EXPECT_EQ(row_of(tdb.db(), id).status, "failed");
  EXPECT_EQ(hooks.failed, std::vector<std::string>{"No luck."});
  EXPECT_TRUE(hooks.completed.empty());
}

TEST_F(JobRunnerTest, UnexpectedErrorsAreReportedWithAGenericSentence) {
  // With the last option at 1, the first failure is final. The message of an exception other than
  // JobFailure is neither stored nor passed on.
  JobRunner runner(tdb.db(), clock, {60'000, 1000, 1});
  runner.add_handler("work", hooks.with([](JobContext&) -> Outcome { throw std::runtime_error("SQL detail"); }));
  const auto id = enqueue();
  runner.run_due();
  EXPECT_EQ(row_of(tdb.db(), id).last_error, "An unexpected error stopped the job.");
  EXPECT_EQ(hooks.failed, std::vector<std::string>{"An unexpected error stopped the job."});
}

// A runner whose lease ran out and was taken over can neither save progress
// nor record an outcome; the runner holding the job finishes it.
TEST_F(JobRunnerTest, AnExpiredLeaseIsTakenOverAndTheOldHolderIsShutOut) {
  JobRunner slow(tdb.db(), clock, options);
  JobRunner fast(tdb.db(), clock, options);
  bool slow_lost = false;
  fast.add_handler("work", hooks.with([](JobContext&) { return Outcome::done; }));
  slow.add_handler("work", hooks.with([&](JobContext& ctx) {
    // While this runner works, its lease runs out and the other takes the job.
    clock.now += options.lease_ms + 1;
    EXPECT_EQ(fast.run_due(), 1);
    try {
      // slow no longer holds the lease, so its checkpoint throws LeaseLost. Rethrown, it ends
      // slow's run and leaves the row and payload as fast wrote them.
      tdb.db().in_transaction([&](soci::session& sql) { ctx.checkpoint(sql, std::string("{\"late\":1}")); });
    } catch (const LeaseLost&) {
      slow_lost = true;
      throw;
    }
    return Outcome::done;
  }));
  const auto id = enqueue();
  EXPECT_EQ(slow.run_due(), 1);
  EXPECT_TRUE(slow_lost);
  const auto r = row_of(tdb.db(), id);
  EXPECT_EQ(r.status, "completed");
  EXPECT_EQ(r.payload, "{}");
  EXPECT_EQ(r.attempts, 2);
  EXPECT_EQ(hooks.completed.size(), 1u);
}

// A job claimed more often than allowed (its runners kept dying) fails
// without running again.
TEST_F(JobRunnerTest, AJobWhoseRunnersKeptDyingFails) {
  JobRunner runner(tdb.db(), clock, options);
  int runs = 0;
  runner.add_handler("work", hooks.with([&](JobContext&) {
    ++runs;
    return Outcome::done;
  }));
  const auto id = enqueue();
  tdb.db().with_session([&](soci::session& sql) {
    // Imitates a runner that died holding the job with five attempts used: status running, and a
    // lease that expired at time zero.
    sql << "UPDATE jobs SET status = 'running', attempts = 5, lease_owner = 'gone', lease_until = 0 "
           "WHERE id = :id",
        soci::use(id);
  });
  EXPECT_EQ(runner.run_due(), 1);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(row_of(tdb.db(), id).status, "failed");
  EXPECT_EQ(hooks.failed, std::vector<std::string>{"The job was interrupted too many times."});
}

TEST_F(JobRunnerTest, PeriodicJobsComeBackAfterTheirIntervalWhateverTheOutcome) {
  JobRunner runner(tdb.db(), clock, {60'000, 1000, 1});
  bool fail = false;
  // Registered under the row id "tick" and the kind "tick", with an interval of one hour in
  // milliseconds.
  runner.add_periodic("tick", "tick", 3'600'000, hooks.with([&](JobContext&) -> Outcome {
    if (fail) throw JobFailure("Broken.");
    return Outcome::done;
  }));
  runner.start();  // makes the row due at once
  runner.stop();
  // start() runs the thread, which may have run it already; make it due again.
  tdb.db().with_session([&](soci::session& sql) {
    long long now = clock.now;
    sql << "UPDATE jobs SET status = 'queued', run_after = :now WHERE id = 'tick'", soci::use(now);
  });
  EXPECT_EQ(runner.run_due(), 1);
  auto r = row_of(tdb.db(), "tick");
  EXPECT_EQ(r.status, "queued");
  // Success requeues the job one interval later, with attempts at 0.
  EXPECT_EQ(r.run_after, clock.now + 3'600'000);
  EXPECT_EQ(r.attempts, 0);

  fail = true;
  clock.now = r.run_after;
  EXPECT_EQ(runner.run_due(), 1);
  r = row_of(tdb.db(), "tick");
  EXPECT_EQ(r.status, "queued");
  // Even with the attempt limit at 1, a failure requeues the job one interval later instead of
  // failing it, and the reason is kept in last_error.
  EXPECT_EQ(r.run_after, clock.now + 3'600'000);
  EXPECT_EQ(r.last_error, "Broken.");
}

// Stopping releases the job at once for any runner, without counting the attempt.
TEST_F(JobRunnerTest, AnInterruptedJobIsReleased) {
  JobRunner runner(tdb.db(), clock, options);
  runner.add_handler("work", hooks.with([](JobContext&) { return Outcome::interrupted; }));
  const auto id = enqueue();
  EXPECT_EQ(runner.run_due(), 1);
  const auto r = row_of(tdb.db(), id);
  EXPECT_EQ(r.status, "queued");
  EXPECT_EQ(r.attempts, 0);
  // An interrupted job goes back to queued and is due at once, without counting the attempt or
  // calling any hook.
  EXPECT_EQ(r.run_after, clock.now);
  EXPECT_TRUE(hooks.completed.empty());
}

}  // namespace
}  // namespace tandor::jobs
