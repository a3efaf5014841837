// The runner of background jobs: one thread per instance that claims due rows
// of the `jobs` table by lease and runs the handler registered for their kind.
//
// Claiming: a row is due when it is queued with run_after <= now, or running
// with an expired lease (its runner died). Claiming sets status 'running', a
// fresh lease owner (one per claim) and lease_until = now + lease, and counts
// the attempt. On PostgreSQL the claim is one UPDATE over a
// SELECT … FOR UPDATE SKIP LOCKED, so instances never wait on each other; on
// SQLite it runs in a write transaction.
//
// While it works a handler calls JobContext::checkpoint inside each of its
// transactions: that renews the lease and saves progress in the same commit,
// and throws LeaseLost (rolling the transaction back) once another runner has
// taken the job over. The outcome is written only while the lease is held, so
// completion and final failure (and their hooks) happen exactly once per job.
//
// Failure: the attempt's error is kept in last_error and the job is retried
// after a back-off (10 s, 20 s, 40 s, 80 s); after the fifth attempt it fails
// for good. A periodic job lives in one row with a fixed id; after each run,
// good or bad, it is queued again one interval later, and start() makes it due
// at once. Every time is the injected Clock's; the thread polls every poll_ms
// and wake() cuts the wait short.
#pragma once

#include <soci/session.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::jobs {

struct Job {
  std::string id;
  std::optional<std::string> org_id;
  std::string kind;
  std::string payload;  // the latest saved by a checkpoint
  int attempts = 0;     // including the current one
  std::optional<std::string> created_by;
};

// Another runner holds the job now; the current transaction must roll back.
class LeaseLost : public std::runtime_error {
 public:
  LeaseLost() : std::runtime_error("the job's lease passed to another runner") {}
};

// A failure whose message is fit for the user (it becomes last_error and the
// failure notification). Any other exception is logged and reported with a
// generic sentence.
class JobFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JobContext {
 public:
  const Job& job() const { return job_; }
  // Inside the caller's transaction: extends the lease and, when given, saves
  // `payload` as the job's progress. Throws LeaseLost when the job is no longer
  // this runner's.
  void checkpoint(soci::session& sql, const std::optional<std::string>& payload = std::nullopt);
  // The runner is shutting down: finish the current step and return interrupted.
  bool stopping() const;

 private:
  friend class JobRunner;
  JobContext(class JobRunner& runner, Job job, std::string lease)
      : runner_(runner), job_(std::move(job)), lease_(std::move(lease)) {}
  JobRunner& runner_;
  Job job_;
  std::string lease_;
};

enum class Outcome { done, interrupted };

struct JobHandler {
  // Does the work; throws to fail this attempt. Must be safe to run twice.
  std::function<Outcome(JobContext&)> run;
  // Inside the transaction that records the outcome; each runs at most once
  // per job (per run, for periodic jobs). Optional.
  std::function<void(soci::session&, const Job&)> on_completed;
  std::function<void(soci::session&, const Job&, const std::string& reason)> on_failed;
};

struct RunnerOptions {
  EpochMs lease_ms = 60'000;
  int poll_ms = 1000;
  int max_attempts = 5;
};

class JobRunner {
 public:
  JobRunner(Database& db, const Clock& clock, RunnerOptions options);
  ~JobRunner();
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  // Register before start().
  void add_handler(const std::string& kind, JobHandler handler);
  // A periodic job of `kind` kept in the row `id`, run every `every_ms`.
  void add_periodic(const std::string& id, const std::string& kind, EpochMs every_ms,
                    JobHandler handler);

  // Makes the periodic jobs due now and starts the thread.
  void start();
  // Asks the running handler to stop after its current step, releases its job
  // for any instance to take up, and joins the thread.
  void stop();
  void wake();

  // Claims and runs due jobs on the calling thread until none is due (or one
  // is handed back); returns how many were taken. For tools and tests that run
  // without the thread.
  int run_due();

 private:
  friend class JobContext;
  struct Periodic {
    std::string id;
    std::string kind;
    EpochMs every_ms;
  };
  struct Claim {
    Job job;
    std::string lease;
  };

  // What one look for work did: nothing due, a job run to an outcome (or lost
  // to another runner), or a job handed back because the runner is stopping.
  enum class Step { idle, ran, released };

  void loop();
  void ensure_periodic_rows();
  std::optional<Claim> claim();
  std::optional<Claim> claim_postgres(soci::session& sql, EpochMs now, const std::string& lease);
  std::optional<Claim> claim_sqlite(soci::session& sql, EpochMs now, const std::string& lease);
  Step run_one();
  void finish_completed(const Claim& c, const Job& job, const JobHandler& h);
  void finish_failed_attempt(const Claim& c, const Job& job, const JobHandler& h,
                             const std::string& reason);
  void release(const Claim& c);
  const Periodic* periodic_of(const std::string& id) const;

  Database& db_;
  const Clock& clock_;
  RunnerOptions options_;
  std::map<std::string, JobHandler> handlers_;
  std::vector<Periodic> periodic_;

  std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace tandor::jobs
