/*
 * Runs claimed jobs to an outcome, either on the runner thread or on the caller's thread through
 * run_due. Both repeat run_one, which claims a due row under a new lease id, finds the handler by
 * kind and runs it through a JobContext. It then records completion, a failed attempt or a
 * release. Every write after the claim goes through held_update with the lease id and status
 * 'running' in its WHERE clause, so a runner whose lease passed on changes nothing. stopping_ and
 * woken_ are shared by the thread and stop()/wake() through mutex_ and the condition variable.
 */
#include "jobs/job_runner.hpp"

#include <soci/soci.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "db/loggable_error.hpp"
#include "util/ids.hpp"

namespace tandor::jobs {

namespace {

// Column order here fixes the indexes job_from_row reads: id 0, org_id 1, kind 2, payload 3,
// attempts 4, created_by 5.
constexpr const char* kJobColumns = "id, org_id, kind, payload, attempts, created_by";
constexpr const char* kGenericFailure = "An unexpected error stopped the job.";

// Reads an integer column whatever numeric type the backend reports for it; any other type is read
// as text and parsed with std::stoll, which throws on non-numeric text.
long long integer_at(const soci::row& r, size_t i) {
  switch (r.get_properties(i).get_data_type()) {
    case soci::dt_integer: return r.get<int>(i);
    case soci::dt_long_long: return r.get<long long>(i);
    case soci::dt_unsigned_long_long: return static_cast<long long>(r.get<unsigned long long>(i));
    case soci::dt_double: return static_cast<long long>(r.get<double>(i));
    default: return std::stoll(r.get<std::string>(i));
  }
}

// A NULL column becomes nullopt; org_id is NULL on the rows ensure_periodic_rows inserts.
std::optional<std::string> text_at(const soci::row& r, size_t i) {
  if (r.get_indicator(i) == soci::i_null) return std::nullopt;
  return r.get<std::string>(i);
}

Job job_from_row(const soci::row& r) {
  Job j;
  j.id = r.get<std::string>(0);
  j.org_id = text_at(r, 1);
  j.kind = r.get<std::string>(2);
  j.payload = r.get<std::string>(3);
  j.attempts = static_cast<int>(integer_at(r, 4));
  j.created_by = text_at(r, 5);
  return j;
}

// Runs an UPDATE held to this claim's lease; returns the rows it changed.
template <class... Uses>
long long held_update(soci::session& sql, const std::string& text, Uses&&... uses) {
  // Folds the uses into one prepared statement with the comma operator, in the order given, so
  // arguments must follow the order of the placeholders; callers treat a count other than 1 as a
  // lost lease.
  soci::statement st = ((sql.prepare << text), ..., std::forward<Uses>(uses));
  st.execute(true);
  return st.get_affected_rows();
}

// The shift is clamped to 0..10: attempts 0 or 1 give 10 000 ms, attempts 3 gives 10 000 << 2 = 40
// 000 ms, and the wait never exceeds 10 000 << 10 = 10 240 000 ms.
EpochMs backoff_ms(int attempts) {
  // 10 s after the first failure, doubling: 10, 20, 40, 80 s.
  return 10'000LL << std::clamp(attempts - 1, 0, 10);
}

}  // namespace

void JobContext::checkpoint(soci::session& sql, const std::optional<std::string>& payload) {
  // lease_until counts from now, not from the old expiry, so each checkpoint grants a full
  // lease_ms.
  long long until = runner_.clock_.now_ms() + runner_.options_.lease_ms;
  long long changed = 0;
  if (payload) {
    changed = held_update(sql,
                          "UPDATE jobs SET lease_until = :until, payload = :payload WHERE id = :id "
                          "AND lease_owner = :lease AND status = 'running'",
                          soci::use(until), soci::use(*payload), soci::use(job_.id), soci::use(lease_));
  } else {
    changed = held_update(sql,
                          "UPDATE jobs SET lease_until = :until WHERE id = :id AND lease_owner = :lease "
                          "AND status = 'running'",
                          soci::use(until), soci::use(job_.id), soci::use(lease_));
  }
  // No matching row means another claim took lease_owner or the row left 'running'; throwing lets
  // the caller's transaction roll back its writes together with the checkpoint.
  if (changed != 1) throw LeaseLost();
  // The in-memory payload follows the database only after the update matched, so the recorded
  // outcome sees the saved progress.
  if (payload) job_.payload = *payload;
}

bool JobContext::stopping() const { return runner_.stopping_.load(); }

JobRunner::JobRunner(Database& db, const Clock& clock, RunnerOptions options)
    : db_(db), clock_(clock), options_(options) {}

JobRunner::~JobRunner() { stop(); }

void JobRunner::add_handler(const std::string& kind, JobHandler handler) {
  handlers_[kind] = std::move(handler);
}

void JobRunner::add_periodic(const std::string& id, const std::string& kind, EpochMs every_ms,
                             JobHandler handler) {
  // Handlers are keyed by kind, so this replaces any handler already registered for the same kind.
  handlers_[kind] = std::move(handler);
  periodic_.push_back({id, kind, every_ms});
}

void JobRunner::start() {
  ensure_periodic_rows();
  stopping_ = false;
  thread_ = std::thread([this] { loop(); });
}

void JobRunner::stop() {
  // Does nothing when no thread was started or it was already joined, so the destructor's call
  // after an explicit stop() returns at once.
  if (!thread_.joinable()) return;
  {
    // Set under mutex_ so loop cannot check its wait predicate between the store and notify_all
    // and then sleep a full poll_ms.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  thread_.join();
  stopping_ = false;  // run_due() and start() work again
}

void JobRunner::wake() {
  {
    // woken_ stays set until loop consumes it, so a wake that arrives while a job runs still cuts
    // the next wait short.
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  cv_.notify_all();
}

void JobRunner::loop() {
  spdlog::info("jobs: runner started (lease {} s, poll {} ms)", options_.lease_ms / 1000,
               options_.poll_ms);
  while (!stopping_) {
    Step step = Step::idle;
    // An exception from run_one, such as a database error while claiming, is logged and treated as
    // idle, so the loop waits poll_ms before trying again.
    try {
      step = run_one();
    } catch (const std::exception& e) {
      spdlog::error("jobs: runner step failed: {}", loggable_error(e));
    }
    if (step == Step::ran) continue;
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::milliseconds(options_.poll_ms),
                 [this] { return woken_ || stopping_.load(); });
    woken_ = false;
  }
  spdlog::info("jobs: runner stopped");
}

int JobRunner::run_due() {
  int n = 0;
  // Counts each non-idle step and continues only after Step::ran; a released job is counted and
  // ends the loop, and exceptions from run_one reach the caller.
  for (Step step = run_one(); step != Step::idle; step = step == Step::ran ? run_one() : Step::idle) ++n;
  return n;
}

void JobRunner::ensure_periodic_rows() {
  const long long now = clock_.now_ms();
  for (const auto& p : periodic_) {
    // A row that is 'running' matches neither clause of the update below and keeps its lease.
    db_.with_session([&](soci::session& sql) {
      // Inserts the row only when its id is absent; an existing row keeps its state until the
      // update.
      sql << "INSERT INTO jobs (id, org_id, kind, payload, status, run_after, attempts, created_at) "
             "VALUES (:id, NULL, :kind, '{}', 'queued', :now, 0, :now2) ON CONFLICT (id) DO NOTHING",
          soci::use(p.id), soci::use(p.kind), soci::use(now), soci::use(now);
      // Due at once: a queued row waiting for its next day, or one left finished.
      sql << "UPDATE jobs SET status = 'queued', run_after = :now, attempts = 0 WHERE id = :id AND "
             "(status IN ('completed', 'failed') OR (status = 'queued' AND run_after > :now2))",
          soci::use(now), soci::use(p.id), soci::use(now);
    });
  }
}

std::optional<JobRunner::Claim> JobRunner::claim() {
  const EpochMs now = clock_.now_ms();
  // A fresh lease id per claim, so checkpoints from an earlier claim of the same row no longer
  // match.
  const auto lease = new_uuid();
  // PostgreSQL claims in one statement; on SQLite the select, update and reread run inside one
  // transaction so no other writer comes between them.
  if (db_.dialect() == Dialect::postgresql) {
    return db_.with_session([&](soci::session& sql) { return claim_postgres(sql, now, lease); });
  }
  return db_.in_transaction([&](soci::session& sql) { return claim_sqlite(sql, now, lease); });
}

std::optional<JobRunner::Claim> JobRunner::claim_postgres(soci::session& sql, EpochMs now,
                                                          const std::string& lease) {
  long long at = now, until = now + options_.lease_ms;
  soci::rowset<soci::row> rows =
      (sql.prepare << std::string("UPDATE jobs SET status = 'running', lease_owner = :lease, "
                                  "lease_until = :until, attempts = attempts + 1 WHERE id = ("
                                  "SELECT id FROM jobs WHERE (status = 'queued' AND run_after <= :now) "
                                  "OR (status = 'running' AND lease_until < :now2) ORDER BY run_after "
                                  "LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING ") +
                          kJobColumns,
       soci::use(lease), soci::use(until), soci::use(at), soci::use(at));
  for (const auto& r : rows) return Claim{job_from_row(r), lease};
  return std::nullopt;
}

std::optional<JobRunner::Claim> JobRunner::claim_sqlite(soci::session& sql, EpochMs now,
                                                        const std::string& lease) {
  // Example with lease_ms 60 000 at now 1 000 000: lease_until becomes 1 060 000, and a row
  // claimed with attempts 2 now holds 3.
  long long at = now, until = now + options_.lease_ms;
  std::string id;
  sql << "SELECT id FROM jobs WHERE (status = 'queued' AND run_after <= :now) OR "
         "(status = 'running' AND lease_until < :now2) ORDER BY run_after LIMIT 1",
      soci::into(id), soci::use(at), soci::use(at);
  if (!sql.got_data()) return std::nullopt;
  sql << "UPDATE jobs SET status = 'running', lease_owner = :lease, lease_until = :until, "
         "attempts = attempts + 1 WHERE id = :id",
      soci::use(lease), soci::use(until), soci::use(id);
  // Read back after the update so the Job carries the incremented attempts.
  soci::rowset<soci::row> rows =
      (sql.prepare << std::string("SELECT ") + kJobColumns + " FROM jobs WHERE id = :id", soci::use(id));
  for (const auto& r : rows) return Claim{job_from_row(r), lease};
  return std::nullopt;
}

JobRunner::Step JobRunner::run_one() {
  if (stopping_) return Step::idle;
  auto c = claim();
  if (!c) return Step::idle;
  const auto handler = handlers_.find(c->job.kind);
  spdlog::debug("jobs: {} {} claimed (attempt {})", c->job.kind, c->job.id, c->job.attempts);
  if (handler == handlers_.end()) {
    spdlog::error("jobs: no handler for kind {} (job {})", c->job.kind, c->job.id);
    // A kind with no handler counts as a failed attempt with an empty JobHandler, so no hook runs
    // and the row is retried with back-off like any failure.
    finish_failed_attempt(*c, c->job, JobHandler{}, kGenericFailure);
    return Step::ran;
  }
  // attempts already counts this claim, so with max_attempts 5 this branch is reached on a sixth
  // claim, after earlier attempts recorded no outcome.
  if (c->job.attempts > options_.max_attempts) {
    // Claimed again after its runners kept dying: give up.
    c->job.attempts = options_.max_attempts;
    // With attempts clamped just above, the log and on_failed report max_attempts rather than the
    // claim count.
    finish_failed_attempt(*c, c->job, handler->second, "The job was interrupted too many times.");
    return Step::ran;
  }
  JobContext ctx(*this, c->job, c->lease);
  try {
    const auto outcome = handler->second.run(ctx);
    if (outcome == Outcome::interrupted) {
      release(*c);
      return Step::released;
    }
    // ctx.job() carries the payload saved by the last checkpoint, not the one claimed.
    finish_completed(*c, ctx.job(), handler->second);
  } catch (const LeaseLost&) {
    // Nothing is written: the row belongs to the other claim now.
    spdlog::warn("jobs: {} {} was taken over by another runner", c->job.kind, c->job.id);
  } catch (const JobFailure& e) {
    finish_failed_attempt(*c, ctx.job(), handler->second, e.what());
  } catch (const std::exception& e) {
    spdlog::error("jobs: {} {} failed: {}", c->job.kind, c->job.id, loggable_error(e));
    finish_failed_attempt(*c, ctx.job(), handler->second, kGenericFailure);
  }
  return Step::ran;
}

const JobRunner::Periodic* JobRunner::periodic_of(const std::string& id) const {
  for (const auto& p : periodic_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void JobRunner::finish_completed(const Claim& c, const Job& job, const JobHandler& h) {
  long long now = clock_.now_ms();
  const auto* periodic = periodic_of(job.id);
  // The status update and on_completed share one transaction, so the hook's writes commit only
  // together with the outcome.
  const bool recorded = db_.in_transaction([&](soci::session& sql) {
    long long changed = 0;
    // A periodic row goes back to queued one interval later with attempts reset, instead of to
    // completed.
    if (periodic) {
      long long next = now + periodic->every_ms;
      changed = held_update(sql,
                            "UPDATE jobs SET status = 'queued', run_after = :next, lease_owner = NULL, "
                            "lease_until = NULL, attempts = 0, last_error = NULL, finished_at = :now "
                            "WHERE id = :id AND lease_owner = :lease AND status = 'running'",
                            soci::use(next), soci::use(now), soci::use(job.id), soci::use(c.lease));
    } else {
      changed = held_update(sql,
                            "UPDATE jobs SET status = 'completed', lease_owner = NULL, lease_until = NULL, "
                            "last_error = NULL, finished_at = :now WHERE id = :id AND lease_owner = :lease "
                            "AND status = 'running'",
                            soci::use(now), soci::use(job.id), soci::use(c.lease));
    }
    // The lease moved on: the hook is skipped so it runs only for the claim that holds the row.
    if (changed != 1) return false;
    if (h.on_completed) h.on_completed(sql, job);
    return true;
  });
  if (recorded) {
    spdlog::info("jobs: {} {} completed", job.kind, job.id);
  } else {
    spdlog::warn("jobs: {} {} finished after its lease passed on", job.kind, job.id);
  }
}

void JobRunner::finish_failed_attempt(const Claim& c, const Job& job, const JobHandler& h,
                                      const std::string& reason) {
  long long now = clock_.now_ms();
  const auto* periodic = periodic_of(job.id);
  // attempts counts this attempt, so with max_attempts 5 attempts 1 to 4 are retried and the fifth
  // is final.
  const bool final = job.attempts >= options_.max_attempts;
  db_.in_transaction([&](soci::session& sql) {
    if (!final) {
      // Example: a first failure at now 1 000 000 gives run_after 1 010 000; attempts is kept, and
      // the next claim raises it to 2.
      long long retry = now + backoff_ms(job.attempts);
      // No hook runs for a failure that will be retried, and a lost lease leaves the other claim's
      // row as it is.
      held_update(sql,
                            "UPDATE jobs SET status = 'queued', run_after = :retry, lease_owner = NULL, "
                            "lease_until = NULL, last_error = :reason WHERE id = :id AND "
                            "lease_owner = :lease AND status = 'running'",
                            soci::use(retry), soci::use(reason), soci::use(job.id), soci::use(c.lease));
      return;
    }
    long long changed = 0;
    if (periodic) {
      // A periodic job that fails for good still comes back one interval later, with attempts
      // reset and the reason kept in last_error.
      long long next = now + periodic->every_ms;
      changed = held_update(sql,
                            "UPDATE jobs SET status = 'queued', run_after = :next, lease_owner = NULL, "
                            "lease_until = NULL, attempts = 0, last_error = :reason, finished_at = :now "
                            "WHERE id = :id AND lease_owner = :lease AND status = 'running'",
                            soci::use(next), soci::use(reason), soci::use(now), soci::use(job.id),
                            soci::use(c.lease));
    } else {
      changed = held_update(sql,
                            "UPDATE jobs SET status = 'failed', lease_owner = NULL, lease_until = NULL, "
                            "last_error = :reason, finished_at = :now WHERE id = :id AND "
                            "lease_owner = :lease AND status = 'running'",
                            soci::use(reason), soci::use(now), soci::use(job.id), soci::use(c.lease));
    }
    // on_failed runs in the same transaction, and only when this claim still held the row.
    if (changed == 1 && h.on_failed) h.on_failed(sql, job, reason);
  });
  spdlog::warn("jobs: {} {} attempt {} failed{}: {}", job.kind, job.id, job.attempts,
               final ? " for good" : ", will retry", reason);
}

void JobRunner::release(const Claim& c) {
  long long now = clock_.now_ms();
  db_.with_session([&](soci::session& sql) {
    // run_after = now makes the row due again at once for any instance, and attempts - 1 undoes
    // the claim's increment so an interrupted run does not count toward max_attempts.
    held_update(sql,
                "UPDATE jobs SET status = 'queued', run_after = :now, lease_owner = NULL, "
                "lease_until = NULL, attempts = attempts - 1 WHERE id = :id AND lease_owner = :lease "
                "AND status = 'running'",
                soci::use(now), soci::use(c.job.id), soci::use(c.lease));
  });
  spdlog::info("jobs: {} {} released for another runner", c.job.kind, c.job.id);
}

}  // namespace tandor::jobs
