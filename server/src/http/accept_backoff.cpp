/*
 * Decides the pause after a failed accept. Errors tied to one incoming connection give zero and
 * leave the backoff unchanged. Other errors double a stored delay and are logged at most once per
 * kReportEvery with a count. after_success() clears the delay once an accept works again.
 */
#include "http/accept_backoff.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <boost/asio/error.hpp>
#include <cerrno>

namespace tandor {

bool is_per_connection_accept_error(const boost::system::error_code& ec) {
  // Errors outside the system category are never treated as per-connection, so they back off.
  if (ec.category() != boost::system::system_category()) return false;
  // accept(2) on Linux reports a pending error of the new connection itself.
  switch (ec.value()) {
    case ECONNABORTED:
    case ECONNRESET:
    case EPROTO:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENONET:
    case ENOPROTOOPT:
    case EOPNOTSUPP:
      return true;
    default:
      return false;
  }
}

std::chrono::milliseconds AcceptBackoff::after_failure(const boost::system::error_code& ec) {
  if (is_per_connection_accept_error(ec)) return std::chrono::milliseconds{0};
  // From zero the first delay is 50 ms, then 100, 200, 400 and 800, and 1000 from then on because
  // 1600 is capped.
  delay_ = delay_.count() == 0 ? kFirstDelay : std::min(delay_ * 2, kLongestDelay);
  ++unreported_;
  const auto now = std::chrono::steady_clock::now();
  // A default time point means nothing was reported yet, so the first failure always logs.
  if (last_report_ == std::chrono::steady_clock::time_point{} ||
      now - last_report_ >= kReportEvery) {
    spdlog::warn("accept failed {} time(s) since the last report ({}); next try in {} ms",
                 unreported_, ec.message(), delay_.count());
    last_report_ = now;
    unreported_ = 0;
  }
  return delay_;
}

void AcceptBackoff::after_success() {
  // The recovery is logged only when a backoff was in force.
  if (delay_.count() == 0) return;
  spdlog::info("accepting connections again");
  delay_ = std::chrono::milliseconds{0};
}

}  // namespace tandor
