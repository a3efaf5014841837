#include "modules/admin/service.hpp"

#include <soci/soci.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

#include "auth/password.hpp"
#include "http/api_error.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace tandor::admin {

namespace {

constexpr const char* kScopeAdminAddress = "admin_login_address";
constexpr const char* kScopeAdminClient = "admin_login_client";
constexpr long long kMaxFailuresPerAddress = 5;
constexpr long long kMaxFailuresPerClient = 20;
constexpr EpochMs kWindowMs = 15 * 60 * 1000;

}  // namespace

std::string AdminService::create(const std::string& email, const std::string& full_name,
                                 const std::string& password) {
  const auto key = to_lower_ascii(trim(email));
  if (!looks_like_email(key)) throw std::runtime_error("the email is not an email address");
  if (trim(full_name).empty()) throw std::runtime_error("the name is empty");
  if (utf8_length(password) < 12) {
    throw std::runtime_error("the password must be at least 12 characters");
  }
  const auto id = new_uuid();
  const auto hash = hash_password(password);
  const long long now = clock_.now_ms();
  const auto name = trim(full_name);
  const auto stored_email = trim(email);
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
  if (throttle_.count_recent(kScopeAdminAddress, key, kWindowMs) >= kMaxFailuresPerAddress ||
      throttle_.count_recent(kScopeAdminClient, client_address, kWindowMs) >=
          kMaxFailuresPerClient) {
    throw too_many_requests("Too many failed sign-in attempts. Please wait 15 minutes and try again.");
  }
  std::string id, name, hash;
  int active = 0;
  bool found = false;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT id, full_name, password_hash, active FROM platform_admins WHERE email_key = :k",
        soci::into(id), soci::into(name), soci::into(hash), soci::into(active), soci::use(key);
    found = sql.got_data();
  });
  const bool ok = found ? verify_password(hash, password) : (burn_password_check(password), false);
  if (!ok || !active) {
    throttle_.record(kScopeAdminAddress, key);
    throttle_.record(kScopeAdminClient, client_address);
    throw unauthorized("Invalid email or password.");
  }
  throttle_.clear(kScopeAdminAddress, key);
  spdlog::info("admin: administrator {} signed in", id);
  return {tokens_.issue_admin_token(id), id, name};
}

}  // namespace tandor::admin
