/*
 * Applies request limits through the shared throttle. It returns tickets that give the recorded
 * events back unless the request keeps them.
 */
#include "auth/rate_limits.hpp"

#include <spdlog/spdlog.h>

#include "http/api_error.hpp"

namespace tandor {

ThrottleTickets::ThrottleTickets(ThrottleTickets&& other) noexcept
    : throttle_(other.throttle_), events_(std::move(other.events_)) {
  // Emptying the source keeps its destructor from refunding the same events a second time.
  other.events_.clear();
}

ThrottleTickets::~ThrottleTickets() {
  try {
    refund();
  } catch (const std::exception&) {
    // The events then count until they leave their window: a refusal too many, never one too few.
    spdlog::warn("throttle: could not take back {} event(s)", events_.size());
  }
}

void ThrottleTickets::refund() {
  if (events_.empty()) return;
  throttle_->refund(events_);
  events_.clear();
}

ThrottleTickets take_or_refuse(const Throttle& throttle, const std::vector<LimitCheck>& checks) {
  std::vector<ThrottleLimit> limits;
  limits.reserve(checks.size());
  for (const auto& c : checks) limits.push_back(c.limit);
  auto taken = throttle.take(limits);
  if (taken.refused_limit) {
    // Rounds up to whole seconds, so 1001 ms gives 2. Retry-After never advises retrying sooner
    // than the throttle allows.
    const long long seconds = (taken.retry_after_ms + 999) / 1000;
    // refused_limit indexes limits, which was built in the same order as checks.
    throw too_many_requests(checks[*taken.refused_limit].refusal, seconds);
  }
  return ThrottleTickets(throttle, std::move(taken.events));
}

}  // namespace tandor
