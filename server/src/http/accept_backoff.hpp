// What the accept loop does after a failed accept. Errors that belong to one
// incoming connection (it was reset or its network failed before we took it)
// are retried at once: the next connection is unaffected. Every other error
// (out of descriptors EMFILE/ENFILE, ENOBUFS, ENOMEM, anything unknown) would
// fail again at once while the listener stays readable, so the loop waits:
// 50 ms, doubling to at most 1 s, back to nothing after a success. Failures
// are logged at warn at most once per 10 s with a count. Not thread-safe: the
// acceptor's strand owns it.
#pragma once

#include <boost/system/error_code.hpp>
#include <chrono>
#include <cstddef>

namespace tandor {

class AcceptBackoff {
 public:
  static constexpr std::chrono::milliseconds kFirstDelay{50};
  static constexpr std::chrono::milliseconds kLongestDelay{1000};
  static constexpr std::chrono::seconds kReportEvery{10};

  // The wait before the next accept after `ec` (zero: at once). Logs.
  std::chrono::milliseconds after_failure(const boost::system::error_code& ec);
  // After a successful accept: the next failure starts from kFirstDelay again.
  void after_success();

 private:
  std::chrono::milliseconds delay_{0};
  std::chrono::steady_clock::time_point last_report_{};
  size_t unreported_ = 0;
};

// Whether an accept error concerns only the connection being accepted.
bool is_per_connection_accept_error(const boost::system::error_code& ec);

}  // namespace tandor
