/*
 * Creates platform administrators and signs them in against the platform_admins table. Addresses
 * are matched on email_key, the trimmed and lower-cased address, while the trimmed original is
 * stored for display. create checks its input before touching the database, then checks that the
 * key is unused and inserts the row in one transaction. login routes every outcome through a
 * SignInAttempt, so the throttle records failures and successes.
 */
#include "modules/admin/service.hpp"

#include <soci/soci.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

#include "auth/password.hpp"
#include "auth/password_policy.hpp"
#include "auth/sign_in_throttle.hpp"
#include "http/api_error.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace tandor::admin {

namespace {

// Administrators count under scopes of their own, with the accounts' limits.
const RateLimits kLimits{};
// The minimum length passed to password_refusal for administrator passwords.
constexpr size_t kMinAdminPasswordChars = 12;

}  // namespace

std::string AdminService::create(const std::string& email, const std::string& full_name,
                                 const std::string& password) {
  const auto key = to_lower_ascii(trim(email));
  if (!looks_like_email(key)) throw std::runtime_error("the email is not an email address");
  const auto name = trim(strip_control_chars(full_name));
  if (name.empty()) throw std::runtime_error("the name is empty");
  if (const auto refusal = password_refusal(password, "the password", kMinAdminPasswordChars)) {
    throw std::runtime_error(*refusal);
  }
  const auto id = new_uuid();
  const auto hash = hash_password(password);
  const long long now = clock_.now_ms();
  const auto stored_email = trim(email);
  // The uniqueness count and the insert run in the same transaction.
  db_.in_transaction([&](soci::session& sql) {
    long long taken = 0;
    sql << "SELECT COUNT(*) FROM platform_admins WHERE email_key = :k", soci::into(taken),
        soci::use(key);
    if (taken) throw std::runtime_error("an administrator with this email already exists");
    sql << "INSERT INTO platform_admins (id, email, email_key, full_name, password_hash, active, "
           "created_at) VALUES (:id, :e, :k, :n, :h, 1, :t)",
        soci::use(id), soci::use(stored_email), soci::use(key), soci::use(name), soci::use(hash),
        soci::use(now);
  });
  return id;
}

AdminSignedIn AdminService::login(const std::string& email, const std::string& password,
                                  const std::string& client_address) {
  const auto key = to_lower_ascii(trim(email));
  // The attempt is set up before the lookup, so every path below reports to it.
  SignInAttempt attempt(throttle_, kLimits, kAdminSignIn, key, client_address);
  std::string id, name, hash;
  int active = 0;
  bool found = false;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT id, full_name, password_hash, active FROM platform_admins WHERE email_key = :k",
        soci::into(id), soci::into(name), soci::into(hash), soci::into(active), soci::use(key);
    found = sql.got_data();
  });
  // When no row is found the password check is still burned, and the result is false. An unknown
  // address, a wrong password and an inactive account all return the same error.
  const bool ok = found ? verify_password(hash, password) : (burn_password_check(password), false);
  if (!ok || !active) {
    attempt.failed();
    throw unauthorized("Invalid email or password.");
  }
  attempt.succeeded();
  spdlog::info("admin: administrator {} signed in", id);
  return {tokens_.issue_admin_token(id), id, name};
}

}  // namespace tandor::admin
