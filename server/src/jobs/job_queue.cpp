/*
 * Writes and reads rows of the jobs table for producers. enqueue_in inserts a queued row due at
 * the clock's now inside a caller's session. enqueue runs it in its own session and then calls
 * wake, which forwards to the callback the runner installed with set_waker. status reads a row
 * back by organisation and id.
 */
#include "jobs/job_queue.hpp"

#include <soci/soci.h>

#include "util/ids.hpp"

namespace tandor::jobs {

JobQueue::JobQueue(Database& db, const Clock& clock) : db_(db), clock_(clock) {}

std::string JobQueue::enqueue_in(soci::session& sql, const std::string& org_id,
                                 const std::string& kind, const std::string& payload,
                                 const std::optional<std::string>& created_by) {
  const auto id = new_uuid();
  long long now = clock_.now_ms();
  std::string by = created_by.value_or("");
  // When created_by is absent, the column is written as NULL and the empty `by` is ignored.
  soci::indicator by_ind = created_by ? soci::i_ok : soci::i_null;
  // now is bound twice, for :now (run_after) and :now2 (created_at), so the job is due at the
  // moment it is created.
  sql << "INSERT INTO jobs (id, org_id, kind, payload, status, run_after, attempts, created_by, "
         "created_at) VALUES (:id, :org, :kind, :payload, 'queued', :now, 0, :by, :now2)",
      soci::use(id), soci::use(org_id), soci::use(kind), soci::use(payload), soci::use(now),
      soci::use(by, by_ind), soci::use(now);
  return id;
}

std::string JobQueue::enqueue(const std::string& org_id, const std::string& kind,
                              const std::string& payload,
                              const std::optional<std::string>& created_by) {
  const auto id = db_.with_session(
      [&](soci::session& sql) { return enqueue_in(sql, org_id, kind, payload, created_by); });
  wake();
  return id;
}

void JobQueue::wake() const {
  // The waker is copied under the lock and called after it is released, so a waker that calls
  // set_waker or blocks never holds waker_mutex_.
  std::function<void()> waker;
  {
    std::lock_guard lock(waker_mutex_);
    waker = waker_;
  }
  if (waker) waker();
}

void JobQueue::set_waker(std::function<void()> waker) {
  std::lock_guard lock(waker_mutex_);
  waker_ = std::move(waker);
}

std::optional<JobStatus> JobQueue::status(const std::string& org_id, const std::string& id) const {
  return db_.with_session([&](soci::session& sql) -> std::optional<JobStatus> {
    std::string status, error;
    soci::indicator error_ind = soci::i_null;
    // Matching org_id as well as id means an id from another organisation gives nullopt, the same
    // as an unknown id.
    sql << "SELECT status, last_error FROM jobs WHERE org_id = :org AND id = :id",
        soci::into(status), soci::into(error, error_ind), soci::use(org_id), soci::use(id);
    if (!sql.got_data()) return std::nullopt;
    JobStatus s{status, std::nullopt};
    if (error_ind == soci::i_ok) s.last_error = error;
    return s;
  });
}

}  // namespace tandor::jobs
