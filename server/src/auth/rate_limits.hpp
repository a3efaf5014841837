// The limits on the open endpoints, in one place, and the helper that applies
// them: every limited request first records its events in the shared throttle
// (see Throttle::take), and is refused with 429 and Retry-After when one of its
// limits is full. Cheap refusals come before any password hash or mail.
#pragma once

#include <string>
#include <vector>

#include "auth/throttle.hpp"

namespace tandor {

struct RateLimit {
  long long max_events;
  EpochMs window_ms;
};

inline constexpr EpochMs kMinuteMs = 60LL * 1000;
inline constexpr EpochMs kHourMs = 60 * kMinuteMs;
inline constexpr EpochMs kDayMs = 24 * kHourMs;

// "Per client" is per peer address; "overall" is every client of every instance together.
struct RateLimits {
  // Sign-up: each one costs a password hash and mails an address nobody has proven.
  RateLimit sign_ups_per_client{20, kHourMs};
  RateLimit sign_ups_overall{200, kHourMs};
  // Code mails: resend-verification and request-password-reset together.
  RateLimit code_mails_per_address{1, kMinuteMs};
  RateLimit code_mails_per_client{20, kHourMs};
  RateLimit code_mails_overall{500, kHourMs};
  // Wrong codes entered: verification and reset codes together, across resends
  // (a resend gives a new code five tries, these caps stay).
  RateLimit wrong_codes_per_address{20, kDayMs};
  RateLimit wrong_codes_per_client{60, kDayMs};
  // Password sign-in. Failures: wrong passwords and unknown addresses. Attempts:
  // every sign-in, right or wrong, since each costs a hash.
  RateLimit sign_in_failures_per_address{5, 15 * kMinuteMs};
  RateLimit sign_in_failures_per_client{20, 15 * kMinuteMs};
  RateLimit sign_ins_per_client{100, 15 * kMinuteMs};
  RateLimit sign_ins_overall{5000, 15 * kMinuteMs};
};

// Subject of the limits counted over every client.
inline constexpr const char* kEveryClient = "*";

// One limit of a request and the sentence that refuses it.
struct LimitCheck {
  ThrottleLimit limit;
  const char* refusal;
};

inline LimitCheck limit_check(const char* scope, const std::string& subject, RateLimit r,
                              const char* refusal) {
  return {{scope, subject, r.max_events, r.window_ms}, refusal};
}

// Events a request recorded. Unless kept, they are taken back when the object
// goes away, so a request that fails half-way (503, a database error) counts
// nothing.
class ThrottleTickets {
 public:
  ThrottleTickets(const Throttle& throttle, std::vector<ThrottleEvent> events)
      : throttle_(&throttle), events_(std::move(events)) {}
  ThrottleTickets(ThrottleTickets&& other) noexcept;
  ThrottleTickets& operator=(ThrottleTickets&&) = delete;
  ~ThrottleTickets();

  void keep() { events_.clear(); }
  void refund();

 private:
  const Throttle* throttle_;
  std::vector<ThrottleEvent> events_;
};

// Records one event under each limit, or throws a 429 ApiError with the first
// full limit's sentence and a Retry-After of the seconds until it has room.
ThrottleTickets take_or_refuse(const Throttle& throttle, const std::vector<LimitCheck>& checks);

}  // namespace tandor
