// Counts events per (scope, subject) in a sliding window, in the database, so
// every server instance sees the same counts. Used for sign-in failures per
// address and per client, and for code requests per address.
#pragma once

#include <string>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor {

class Throttle {
 public:
  Throttle(Database& db, const Clock& clock) : db_(db), clock_(clock) {}

  long long count_recent(const std::string& scope, const std::string& subject,
                         EpochMs window_ms) const;
  // Milliseconds since the newest event, or -1 when there is none in the window.
  EpochMs since_latest(const std::string& scope, const std::string& subject,
                       EpochMs window_ms) const;
  void record(const std::string& scope, const std::string& subject) const;
  void clear(const std::string& scope, const std::string& subject) const;
  // Deletes events older than max_age_ms (called now and then to keep the table small).
  void prune(EpochMs max_age_ms) const;

 private:
  Database& db_;
  const Clock& clock_;
};

}  // namespace tandor
