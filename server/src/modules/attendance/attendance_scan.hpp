// The periodic attendance scan: every instance runs one thread that asks for
// the pass every poll; the lease row gives each pass to one instance. A pass
// flags missed shifts, expires claims on shifts that have started, and sends
// the staff shift alerts, all as of one reading of the injected Clock, so the
// test clock drives it. Passes are due one interval after the last finished
// one; a pass after downtime catches up (each part is safe to run again).
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "db/database.hpp"
#include "modules/attendance/scan_lease.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

struct ScanOptions {
  EpochMs interval_ms = 60'000;  // between passes
  EpochMs lease_ms = 120'000;    // how long a silent holder blocks others
  int poll_ms = 1000;            // how often each instance asks (real time)
  // How far back the first pass (or one after long downtime) looks for alerts.
  EpochMs alert_catch_up_ms = 6LL * 3600 * 1000;
};

struct PassResult {
  int flagged = 0;
  int claims_expired = 0;
  int alerts = 0;
};

class AttendanceScanner {
 public:
  AttendanceScanner(Database& db, const Clock& clock, ScanOptions options);
  ~AttendanceScanner();
  AttendanceScanner(const AttendanceScanner&) = delete;
  AttendanceScanner& operator=(const AttendanceScanner&) = delete;

  void start();
  // Lets a running pass finish its current step and joins the thread.
  void stop();

  // Runs a pass now, due or not, as soon as no lease is running (waiting at
  // most `wait_ms`); nullopt when the lease stayed taken.
  std::optional<PassResult> run_now(int wait_ms);

 private:
  std::optional<PassResult> try_pass(bool force);
  PassResult pass(EpochMs since, EpochMs now);
  void loop();

  Database& db_;
  const Clock& clock_;
  ScanOptions options_;
  ScanLease lease_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace tandor::attendance
