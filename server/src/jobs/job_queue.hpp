// Background jobs held in the `jobs` table. Any instance may run any job: a
// runner (job_runner.hpp) claims a due row by taking its lease, renews the
// lease while it works and marks the row completed or failed. A lease left by
// a killed process expires and the job is taken up again, so every job must be
// safe to run twice.
#pragma once

#include <soci/session.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::jobs {

struct JobStatus {
  std::string status;  // queued, running, completed, failed
  std::optional<std::string> last_error;
};

class JobQueue {
 public:
  JobQueue(Database& db, const Clock& clock);
  virtual ~JobQueue() = default;

  // Adds a job due now and wakes the local runner. Returns the job id.
  std::string enqueue(const std::string& org_id, const std::string& kind, const std::string& payload,
                      const std::optional<std::string>& created_by);
  // Adds a job due now inside the caller's transaction, so it exists exactly
  // when the caller's other writes do. Call wake() once the transaction has
  // committed.
  std::string enqueue_in(soci::session& sql, const std::string& org_id, const std::string& kind,
                         const std::string& payload, const std::optional<std::string>& created_by);
  // Tells this instance's runner that a job is due (no-op without a runner).
  void wake() const;
  // Set by the runner of this instance; called by wake().
  void set_waker(std::function<void()> waker);

  // The job's state, scoped to the organisation; nullopt when unknown.
  std::optional<JobStatus> status(const std::string& org_id, const std::string& id) const;

 private:
  Database& db_;
  const Clock& clock_;
  mutable std::mutex waker_mutex_;
  std::function<void()> waker_;
};

}  // namespace tandor::jobs
