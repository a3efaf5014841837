// Counts events per (scope, subject) in a sliding window, in the database, so
// every server instance sees the same counts: sign-in attempts and failures,
// sign-ups, code mails and wrong codes, per address, per client and overall.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor {

// At most max_events events of (scope, subject) within the last window_ms.
struct ThrottleLimit {
  std::string scope;
  std::string subject;
  long long max_events = 0;
  EpochMs window_ms = 0;
};

// One recorded event, enough to take it back.
struct ThrottleEvent {
  std::string scope;
  std::string subject;
  std::string id;
};

// The longest window any limit uses; events older than this are pruned.
inline constexpr EpochMs kThrottleRetentionMs = 24LL * 3600 * 1000;

class Throttle {
 public:
  Throttle(Database& db, const Clock& clock) : db_(db), clock_(clock) {}

  struct Taken {
    std::vector<ThrottleEvent> events;  // recorded and kept (empty when refused)
    // When refused: the index of the first full limit, and how long until its
    // oldest counted event leaves the window.
    std::optional<size_t> refused_limit;
    EpochMs retry_after_ms = 0;
  };

  // Records one event under each limit, then counts each limit's events in its
  // window, the new one included. Inserting before counting makes the check
  // atomic across threads and instances without locks: of N simultaneous
  // attempts, the k-th whose insert commits counts at least k events, so no
  // more than max_events of them pass. When any count is past its limit, the
  // events just recorded are deleted again and the refusal names the limit.
  Taken take(const std::vector<ThrottleLimit>& limits) const;
  // Deletes events that take() recorded (an attempt that did not count after all).
  void refund(const std::vector<ThrottleEvent>& events) const;
  // Records an event without any limit check.
  void record(const std::string& scope, const std::string& subject) const;
  // Deletes every event of (scope, subject).
  void clear(const std::string& scope, const std::string& subject) const;
  // Deletes events older than max_age_ms. take() calls it about once an hour.
  void prune(EpochMs max_age_ms) const;

 private:
  void prune_now_and_then(EpochMs now) const;

  Database& db_;
  const Clock& clock_;
  mutable std::atomic<EpochMs> last_prune_{0};
};

}  // namespace tandor
