// The background jobs of series:
// - "series_generate" (one per new series, payload {"series_id", "added"}):
//   makes the occurrences of the next 90 days in batches, saving the running
//   count of added rows with each batch. On completion the series' creator is
//   told "Recurring shifts ready" with that count; on final failure
//   "Recurring shifts failed" with the reason. Each notice is written in the
//   transaction that records the job's outcome, so it is sent exactly once.
// - "series_top_up" (periodic, one row with the id kTopUpJobId, daily and once
//   at every start): extends every series whose generated_until is short of
//   now + 90 days, batching rows of many series per transaction, so an
//   open-ended series never runs out. A series that cannot be expanded is
//   logged and passed over; it does not hold up the others.
#pragma once

#include <string>

#include "db/database.hpp"
#include "jobs/job_runner.hpp"
#include "time/clock.hpp"

namespace tandor::scheduling {

inline constexpr const char* kGenerateKind = "series_generate";
inline constexpr const char* kTopUpKind = "series_top_up";
inline constexpr const char* kTopUpJobId = "series-top-up";
inline constexpr EpochMs kTopUpEveryMs = 24LL * 3600 * 1000;

std::string generation_payload(const std::string& series_id);

void register_series_jobs(jobs::JobRunner& runner, Database& db, const Clock& clock);

// The top-up's work outside the runner (benchmarks): every series short of
// `horizon`, in batches of kGenerationBatchRows rows. Returns the rows added.
long long top_up_all(Database& db, const Clock& clock, EpochMs horizon);

}  // namespace tandor::scheduling
