// Turning a series into shift rows. Occurrences are made for every day of the
// rule whose start (the rule's own start, kept as shifts.occurrence_start) is
// at or after the series' generated_until and before min(horizon,
// capped_before). Each copies the series' client, service type, location,
// notes, break, min_staff and segments (as instants of that day, in the
// series' zone) and is published or a draft by the series' publish flag.
//
// Rows go in with ON CONFLICT (series_id, occurrence_start) DO NOTHING, so a
// second run (a crash, two instances) never duplicates; generated_until is
// advanced in the same transaction, so occurrences removed on purpose are not
// made again. Occurrences are the service's own work: they are not audited one
// by one. The series row is locked while its occurrences are written.
#pragma once

#include <soci/session.h>
#include <soci/statement.h>

#include <date/date.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "time/clock.hpp"

namespace tandor::scheduling {

// How far ahead occurrences exist: 90 days from now.
inline constexpr EpochMs kGenerationWindowMs = 90LL * 24 * 3600 * 1000;
// Rows written per transaction by the jobs. Each commit costs SQLite more
// than the rows in it (the same index pages go to the log again, and the log
// is checkpointed more often): 500-row batches took about 2.7 times as long
// as one bulk INSERT, 5,000-row batches about 1.3 times. A batch holds
// SQLite's write lock for roughly a tenth of a second.
inline constexpr int kGenerationBatchRows = 5000;

// A stored series that cannot be expanded (its rule, times or zone); what() is
// a sentence for the user. Thrown before anything of that series is written.
class SeriesProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GenerationTemplate;

// The prepared statements of one generation transaction, reused for every
// series and row written in it, and the days of the rules expanded in it
// (series with the same rule and first day share one expansion). Construct
// inside the transaction.
class GenerationBatch {
 public:
  GenerationBatch(soci::session& sql, EpochMs now);
  ~GenerationBatch();
  GenerationBatch(const GenerationBatch&) = delete;
  GenerationBatch& operator=(const GenerationBatch&) = delete;

  struct Step {
    int considered = 0;    // occurrences tried (inserted or already there)
    int added = 0;         // rows inserted
    bool reached = true;   // nothing left before the horizon (false: max_rows stopped it)
  };

  // At most max_rows occurrences of one series; a missing series is reached
  // with nothing to add.
  Step generate(const std::string& series_id, EpochMs horizon, int max_rows);

 private:
  struct Statements;
  // The days of a rule from its first day up to past `horizon` in any zone;
  // ended: the rule has no day after them.
  struct DayList {
    std::vector<date::local_days> days;
    bool ended = false;
  };
  const DayList& days_of(const GenerationTemplate& t, EpochMs horizon);

  soci::session& sql_;
  EpochMs now_;
  std::unique_ptr<Statements> st_;
  std::map<std::string, DayList> days_;
};

}  // namespace tandor::scheduling
