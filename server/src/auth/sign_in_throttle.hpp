// The throttle of one password sign-in. Before the password is checked, the
// attempt is recorded under four limits: failures for the address, failures
// from the client, and attempts from the client and overall. Recording first
// and counting after (Throttle::take) means simultaneous wrong passwords cannot
// slip past the failure limit. The attempt events stay whatever happens; the
// failure events stay only when the password was wrong (a success takes them
// back and clears the address's failures).
#pragma once

#include <string>

#include "auth/rate_limits.hpp"
#include "auth/sign_in_scopes.hpp"

namespace tandor {

struct SignInScopes {
  const char* failures_by_address;
  const char* failures_by_client;
  const char* attempts_by_client;
  const char* attempts_overall;
};

// Organisation users on the desktop and accounts on the staff side share scopes,
// so alternating between the two sign-ins gains nothing.
inline constexpr SignInScopes kAccountSignIn{kLoginAddressScope, kLoginClientScope,
                                             "sign_in_client", "sign_in_all"};
inline constexpr SignInScopes kAdminSignIn{"admin_login_address", "admin_login_client",
                                           "admin_sign_in_client", "admin_sign_in_all"};

class SignInAttempt {
 public:
  // Throws a 429 ApiError (with Retry-After) when a limit is full.
  SignInAttempt(const Throttle& throttle, const RateLimits& limits, const SignInScopes& scopes,
                const std::string& address_key, const std::string& client_address);

  // The password was right.
  void succeeded();
  // The password was wrong or the address unknown: the failure counts.
  void failed();
  // Neither (for example no capacity to check the password, 503): the object
  // goes away undecided, and only the attempt counts.

 private:
  const Throttle& throttle_;
  const SignInScopes& scopes_;
  std::string address_key_;
  ThrottleTickets failures_;
  ThrottleTickets attempts_;
};

}  // namespace tandor
