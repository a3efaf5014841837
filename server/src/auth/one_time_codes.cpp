/*
 * Issues and checks six-digit codes per user and purpose, keeping only a keyed hash of each in
 * one_time_codes. issue draws a uniform code, hashes it, and upserts the row, which resets
 * attempts and expiry and replaces any earlier code. check spends an attempt, reads the row back
 * and classifies the guess, all inside one transaction.
 */
#include "auth/one_time_codes.hpp"

#include <fmt/format.h>
#include <soci/soci.h>
#include <sodium.h>

namespace tandor {

namespace {

const char* purpose_name(CodePurpose p) {
  return p == CodePurpose::verify_email ? "verify_email" : "reset_password";
}

}  // namespace

std::string OneTimeCodes::hash(const std::string& user_id, CodePurpose purpose,
                               const std::string& code) const {
  // Putting the user id and purpose into the hashed input means a hash matches only for the same
  // account and purpose.
  const std::string input = user_id + "|" + purpose_name(purpose) + "|" + code;
  unsigned char out[32];
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(input.data()),
                     input.size(), reinterpret_cast<const unsigned char*>(key_.data()),
                     key_.size());
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, out, sizeof out);
  return hex;
}

std::string OneTimeCodes::issue(const std::string& user_id, CodePurpose purpose) const {
  // randombytes_uniform draws without modulo bias. Zero padding keeps every code six digits, so 42
  // becomes 000042.
  const std::string code = fmt::format("{:06d}", randombytes_uniform(1'000'000));
  const std::string h = hash(user_id, purpose, code);
  const std::string p = purpose_name(purpose);
  const long long now = clock_.now_ms();
  const long long expires = now + kCodeLifetimeMs;
  db_.with_session([&](soci::session& sql) {
    sql << "INSERT INTO one_time_codes (user_id, purpose, code_hash, expires_at, attempts, "
           "created_at) VALUES (:u, :p, :h, :e, 0, :c) "
           "ON CONFLICT (user_id, purpose) DO UPDATE SET code_hash = :h2, expires_at = :e2, "
           "attempts = 0, created_at = :c2",
        soci::use(user_id), soci::use(p), soci::use(h), soci::use(expires), soci::use(now),
        soci::use(h), soci::use(expires), soci::use(now);
  });
  return code;
}

CodeCheck OneTimeCodes::check(const std::string& user_id, CodePurpose purpose,
                              const std::string& code) const {
  const std::string p = purpose_name(purpose);
  const std::string h = hash(user_id, purpose, code);
  const long long now = clock_.now_ms();
  const int max_attempts = kCodeAttempts;
  return db_.in_transaction([&](soci::session& sql) {
    // The attempt is used up first, by a conditional update: simultaneous
    // guesses queue on the row (PostgreSQL) or the write lock (SQLite), and
    // each sees the others' attempts, so no more than five are ever compared.
    soci::statement use_attempt =
        (sql.prepare << "UPDATE one_time_codes SET attempts = attempts + 1 "
                        "WHERE user_id = :u AND purpose = :p AND attempts < :n AND expires_at > :t",
         soci::use(user_id), soci::use(p), soci::use(max_attempts), soci::use(now));
    use_attempt.execute(true);
    // counted is false when the row is missing, expired, or already at the attempt cap.
    const bool counted = use_attempt.get_affected_rows() > 0;

    std::string stored;
    long long expires = 0;
    sql << "SELECT code_hash, expires_at FROM one_time_codes WHERE user_id = :u AND purpose = :p",
        soci::into(stored), soci::into(expires), soci::use(user_id), soci::use(p);
    // The order of these tests decides the answer. A missing row is none, expiry outranks
    // exhaustion, and only a counted attempt is compared.
    if (!sql.got_data()) return CodeCheck::none;
    if (expires <= now) return CodeCheck::expired;
    if (!counted) return CodeCheck::exhausted;
    // sodium_memcmp compares in constant time, and a stored hash of another length is treated as
    // wrong.
    if (stored.size() == h.size() && sodium_memcmp(stored.data(), h.data(), h.size()) == 0) {
      // Deleting the row on success means the same code cannot be accepted twice.
      sql << "DELETE FROM one_time_codes WHERE user_id = :u AND purpose = :p", soci::use(user_id),
          soci::use(p);
      return CodeCheck::accepted;
    }
    return CodeCheck::wrong;
  });
}

}  // namespace tandor
