/*
 * Registers the two background jobs that drive GenerationBatch: one that generates a single new
 * series and one periodic top-up over every series short of the horizon. Each job transaction
 * builds a fresh GenerationBatch, writes up to kGenerationBatchRows considered occurrences, and
 * checkpoints the job inside that same transaction. Progress, meaning the series id and the
 * running count of added rows, lives in the job's JSON payload. It is re-read after each commit,
 * so the count only includes committed batches.
 */
#include "modules/scheduling/series_jobs.hpp"

#include <soci/soci.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "db/loggable_error.hpp"
#include "modules/scheduling/series_generation.hpp"
#include "modules/scheduling/series_store.hpp"
#include "notifications/notifications.hpp"

namespace tandor::scheduling {

namespace {

using nlohmann::json;

struct Progress {
  std::string series_id;
  long long added = 0;
};

Progress read_progress(const std::string& payload) {
  // Parsing with exceptions off returns a discarded value for bad JSON; it is not an object, so it
  // fails the check below.
  const auto j = json::parse(payload, nullptr, false);
  if (!j.is_object() || !j.contains("series_id") || !j["series_id"].is_string()) {
    throw jobs::JobFailure("The job does not name its series.");
  }
  Progress p;
  p.series_id = j["series_id"].get<std::string>();
  // A missing or non-integer "added" counts as 0.
  if (j.contains("added") && j["added"].is_number_integer()) p.added = j["added"].get<long long>();
  return p;
}

std::string write_progress(const Progress& p) {
  return json{{"series_id", p.series_id}, {"added", p.added}}.dump();
}

std::string added_sentence(long long n) {
  return n == 1 ? "1 shift was added to the schedule."
                : std::to_string(n) + " shifts were added to the schedule.";
}

// Runs batches over `ids` from `next` on: each transaction writes up to
// kGenerationBatchRows rows of one or more series and then calls
// `checkpoint(sql)`. Series that cannot be expanded are passed over.
long long top_up_batches(Database& db, EpochMs now, EpochMs horizon, const std::vector<std::string>& ids,
                         const std::function<void(soci::session&)>& checkpoint,
                         const std::function<bool()>& stopping) {
  long long added = 0;
  size_t next = 0;
  // next moves only after a transaction has returned, to the position that transaction reached.
  while (next < ids.size()) {
    // Stopping is checked only between transactions, never inside one.
    if (stopping && stopping()) break;
    size_t at = next;
    const long long batch_added = db.in_transaction([&](soci::session& sql) {
      GenerationBatch batch(sql, now);
      long long rows = 0, new_rows = 0;
      while (at < ids.size() && rows < kGenerationBatchRows) {
        try {
          // The series gets the batch's remaining budget; rows counts considered occurrences,
          // including ones that already existed.
          const auto step = batch.generate(ids[at], horizon, static_cast<int>(kGenerationBatchRows - rows));
          rows += step.considered;
          new_rows += step.added;
          // Not reached means considered equalled the remaining budget, so rows now equals
          // kGenerationBatchRows. The loop ends without advancing `at`, and the next transaction
          // resumes this series.
          if (!step.reached) continue;
        } catch (const SeriesProblem& e) {
          // Only SeriesProblem is caught here; the series is logged and skipped, and other
          // exceptions leave the transaction.
          spdlog::warn("series: {} passed over by the top-up: {}", ids[at], loggable_error(e));
        }
        ++at;
      }
      // Checkpointing inside the transaction commits the job's progress together with the rows.
      if (checkpoint) checkpoint(sql);
      return new_rows;
    });
    next = at;
    added += batch_added;
  }
  return added;
}

}  // namespace

std::string generation_payload(const std::string& series_id) {
  // A new job starts with an added count of 0.
  return write_progress({series_id, 0});
}

long long top_up_all(Database& db, const Clock& clock, EpochMs horizon) {
  const auto ids = db.with_session([&](soci::session& sql) { return series_short_of(sql, horizon); });
  // No checkpoint and no stop test, so it runs until every listed series is handled.
  return top_up_batches(db, clock.now_ms(), horizon, ids, nullptr, nullptr);
}

void register_series_jobs(jobs::JobRunner& runner, Database& db, const Clock& clock) {
  jobs::JobHandler generate;
  generate.run = [&db, &clock](jobs::JobContext& ctx) {
    auto progress = read_progress(ctx.job().payload);
    // now is fixed once, so the horizon stays the same across all of the job's transactions.
    const EpochMs now = clock.now_ms();
    const EpochMs horizon = now + kGenerationWindowMs;
    while (true) {
      // Returns interrupted between batches; the committed payload and generated_until let a later
      // run continue.
      if (ctx.stopping()) return jobs::Outcome::interrupted;
      const bool reached = db.in_transaction([&](soci::session& sql) {
        GenerationBatch batch(sql, now);
        GenerationBatch::Step step;
        try {
          step = batch.generate(progress.series_id, horizon, kGenerationBatchRows);
        } catch (const SeriesProblem& e) {
          // The SeriesProblem sentence becomes the job's failure reason, which on_failed shows to
          // the user.
          throw jobs::JobFailure(e.what());
        }
        // A copy is checkpointed, so a rolled-back transaction leaves `progress` unchanged.
        Progress after = progress;
        after.added += step.added;
        ctx.checkpoint(sql, write_progress(after));
        return step.reached;
      });
      // Re-read from the payload the checkpoint stored, so it reflects only committed work.
      progress = read_progress(ctx.job().payload);
      if (reached) break;
    }
    spdlog::info("series: {} generated ({} new occurrences)", progress.series_id, progress.added);
    return jobs::Outcome::done;
  };
  generate.on_completed = [&clock](soci::session& sql, const jobs::Job& job) {
    // Jobs with no organisation or creator get no notification.
    if (!job.org_id || !job.created_by) return;
    const auto progress = read_progress(job.payload);
    add_notification(sql, *job.org_id, *job.created_by, "Recurring shifts ready",
                     added_sentence(progress.added), clock.now_ms());
  };
  generate.on_failed = [&clock](soci::session& sql, const jobs::Job& job, const std::string& reason) {
    if (!job.org_id || !job.created_by) return;
    add_notification(sql, *job.org_id, *job.created_by, "Recurring shifts failed",
                     "The recurring shifts could not be added: " + reason, clock.now_ms());
  };
  runner.add_handler(kGenerateKind, std::move(generate));

  jobs::JobHandler top_up;
  top_up.run = [&db, &clock](jobs::JobContext& ctx) {
    const EpochMs now = clock.now_ms();
    const EpochMs horizon = now + kGenerationWindowMs;
    // The list is read in its own session, before any generation transaction starts.
    const auto ids = db.with_session([&](soci::session& sql) { return series_short_of(sql, horizon); });
    const auto added = top_up_batches(
        db, now, horizon, ids, [&ctx](soci::session& sql) { ctx.checkpoint(sql); },
        [&ctx] { return ctx.stopping(); });
    // Checked after the batches, so a stop requested during the last batch still reports
    // interrupted.
    if (ctx.stopping()) return jobs::Outcome::interrupted;
    if (!ids.empty()) spdlog::info("series: top-up over {} series added {} occurrences", ids.size(), added);
    return jobs::Outcome::done;
  };
  runner.add_periodic(kTopUpJobId, kTopUpKind, kTopUpEveryMs, std::move(top_up));
}

}  // namespace tandor::scheduling
