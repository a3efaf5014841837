// Password hashing with Argon2id (libsodium's crypto_pwhash_str, interactive
// limits: 2 passes over 64 MiB, above OWASP's minimum of 2 passes over 19 MiB).
// Each call takes tens of milliseconds and 64 MiB: call it on worker threads only.
#pragma once

#include <string>

namespace tandor {

std::string hash_password(const std::string& password);
bool verify_password(const std::string& stored_hash, const std::string& password);
// Spends the same effort as a real check; used when no account matches, so that
// timing does not tell whether an address has an account.
void burn_password_check(const std::string& password);

}  // namespace tandor
