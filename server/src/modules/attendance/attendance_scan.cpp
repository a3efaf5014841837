/*
 * Runs the attendance scan. A background thread calls try_pass every poll, and the ScanLease
 * decides whether this instance takes the pass and reports when the last one happened. try_pass
 * works out the alert window, runs the three steps in pass, then finishes the lease with the next
 * due time, or releases it if any step throws. run_now forces a pass and retries until the lease
 * is free or the wait runs out.
 */
#include "modules/attendance/attendance_scan.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

#include "db/loggable_error.hpp"
#include "modules/attendance/missed_shift_scan.hpp"
#include "modules/attendance/shift_alerts.hpp"
#include "modules/requests/claims.hpp"
#include "util/ids.hpp"

namespace tandor::attendance {

AttendanceScanner::AttendanceScanner(Database& db, const Clock& clock, ScanOptions options)
    : db_(db),
      clock_(clock),
      options_(options),
      lease_(db, "attendance", new_uuid(), options.lease_ms) {
  // Makes sure the lease row exists before any take.
  lease_.ensure_row();
}

AttendanceScanner::~AttendanceScanner() { stop(); }

void AttendanceScanner::start() {
  stopping_ = false;
  thread_ = std::thread([this] { loop(); });
}

void AttendanceScanner::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the waiting loop cannot miss it between checking the predicate and
    // going to sleep.
    stopping_ = true;
  }
  cv_.notify_all();
  thread_.join();
  // Reset so that start can run the thread again.
  stopping_ = false;
}

void AttendanceScanner::loop() {
  spdlog::info("attendance scan: started (every {} s)", options_.interval_ms / 1000);
  while (!stopping_) {
    try {
      // A failed pass is logged and the loop goes on; one error does not end the thread.
      try_pass(false);
    } catch (const std::exception& e) {
      spdlog::error("attendance scan: pass failed: {}", loggable_error(e));
    }
    std::unique_lock lock(mutex_);
    // Waits poll_ms of real time whatever the injected clock says, and wakes early on stop.
    cv_.wait_for(lock, std::chrono::milliseconds(options_.poll_ms),
                 [this] { return stopping_.load(); });
  }
  spdlog::info("attendance scan: stopped");
}

std::optional<PassResult> AttendanceScanner::run_now(int wait_ms) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    if (auto result = try_pass(true)) return result;
    if (std::chrono::steady_clock::now() >= give_up) return std::nullopt;
    // Retries every 20 ms while the lease is held elsewhere.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::optional<PassResult> AttendanceScanner::try_pass(bool force) {
  const EpochMs now = clock_.now_ms();
  const auto last = lease_.take(now, force);
  if (!last) return std::nullopt;
  try {
    // Alerts look back to the last pass, but never further than the catch-up
    // window: an alert whose moment passed long ago is not worth sending.
    const EpochMs since = std::max(*last, now - options_.alert_catch_up_ms);
    const auto result = pass(since, now);
    // The next pass is due one interval after this one's now.
    lease_.finish(now, now + options_.interval_ms);
    if (result.flagged + result.claims_expired + result.alerts > 0) {
      spdlog::info("attendance scan: {} missed-shift flag(s), {} claim(s) expired, {} alert(s)",
                   result.flagged, result.claims_expired, result.alerts);
    }
    return result;
  } catch (...) {
    // Releasing the lease lets the next poll take it again instead of waiting for it to lapse.
    lease_.release();
    throw;
  }
}

PassResult AttendanceScanner::pass(EpochMs since, EpochMs now) {
  PassResult r;
  r.flagged = flag_missed_shifts(db_, now, [&] {
    // Flagging continues only while the scanner is not stopping and the lease can be renewed, so a
    // stop or a lost lease ends the step early.
    return !stopping_ && lease_.renew(clock_.now_ms());
  });
  // Claim expiry runs in its own transaction.
  r.claims_expired = db_.in_transaction(
      [&](soci::session& sql) { return requests::expire_started_claims(sql, std::nullopt, now); });
  r.alerts = send_shift_alerts(db_, since, now);
  return r;
}

}  // namespace tandor::attendance
