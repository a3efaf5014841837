/*
 * Builds the four throttle checks of one password sign-in from a set of scope names and limits, in
 * two pairs, failures and then attempts, each pair taken through take_or_refuse. The attempt
 * tickets are kept as soon as they are taken. The failure tickets wait for succeeded() or failed()
 * to decide whether they stay.
 */
#include "auth/sign_in_throttle.hpp"

namespace tandor {

namespace {

constexpr const char* kAddressFull =
    "Too many failed sign-in attempts for this account. Please wait 15 minutes and try again, or "
    "reset your password.";
constexpr const char* kClientFull =
    "Too many failed sign-in attempts from this device. Please wait 15 minutes and try again.";
constexpr const char* kClientAttemptsFull =
    "Too many sign-in attempts from this device. Please wait a few minutes and try again.";
constexpr const char* kOverallFull =
    "Too many sign-in attempts just now. Please wait a few minutes and try again.";

ThrottleTickets take_failures(const Throttle& throttle, const RateLimits& limits,
                              const SignInScopes& scopes, const std::string& key,
                              const std::string& client) {
  return take_or_refuse(
      throttle,
      {limit_check(scopes.failures_by_address, key, limits.sign_in_failures_per_address,
                   kAddressFull),
       limit_check(scopes.failures_by_client, client, limits.sign_in_failures_per_client,
                   kClientFull)});
}

ThrottleTickets take_attempts(const Throttle& throttle, const RateLimits& limits,
                              const SignInScopes& scopes, const std::string& client) {
  // The overall limit uses the single subject kEveryClient, so attempts from every client count
  // together under one row key.
  return take_or_refuse(
      throttle,
      {limit_check(scopes.attempts_by_client, client, limits.sign_ins_per_client,
                   kClientAttemptsFull),
       limit_check(scopes.attempts_overall, kEveryClient, limits.sign_ins_overall,
                   kOverallFull)});
}

}  // namespace

// Failures first: a blocked address or client is answered with its own sentence,
// and its refused attempt does not use up the client's attempts.
SignInAttempt::SignInAttempt(const Throttle& throttle, const RateLimits& limits,
                             const SignInScopes& scopes, const std::string& address_key,
                             const std::string& client_address)
    : throttle_(throttle),
      scopes_(scopes),
      address_key_(address_key),
      failures_(take_failures(throttle, limits, scopes, address_key, client_address)),
      attempts_(take_attempts(throttle, limits, scopes, client_address)) {
  // Failures are taken before attempts because failures_ is declared before attempts_, not because
  // of the order of this list; reordering the members would change which limit refuses first.
  attempts_.keep();
}

void SignInAttempt::succeeded() {
  // The events just recorded are taken back, and then every earlier failure of the address is
  // deleted. The client's failure count is left as it was.
  failures_.refund();
  throttle_.clear(scopes_.failures_by_address, address_key_);
}

// Kept failure events stay in the database and count against later sign-ins from the same address
// and client until they leave their window.
void SignInAttempt::failed() { failures_.keep(); }

}  // namespace tandor
