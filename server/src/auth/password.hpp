// Password hashing with Argon2id (libsodium's crypto_pwhash_str, interactive
// limits: 2 passes over 64 MiB, above OWASP's minimum of 2 passes over 19 MiB).
// Each call takes tens of milliseconds and 64 MiB: call it on worker threads only.
//
// Hashes and checks share one process-wide capacity: one at a time per two
// cores (at least one, at most four), and a queue of twice that behind them. A
// call that finds the queue full, or waits longer than a second, throws a 503
// ApiError with Retry-After, so a flood of sign-ins can neither take every
// worker thread nor the machine's cores and memory. Callers check their rate
// limits before hashing: a refused attempt still counts as an attempt, never as
// a failure.
#pragma once

#include <string>

namespace tandor {

std::string hash_password(const std::string& password);
bool verify_password(const std::string& stored_hash, const std::string& password);
// Spends the same effort as a real check; used when no account matches, so that
// timing does not tell whether an address has an account.
void burn_password_check(const std::string& password);

}  // namespace tandor
