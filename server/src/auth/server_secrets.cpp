/*
 * Makes a random 32-byte candidate on every call, stores its 64 hex characters only if the name is
 * still absent, and then reads back whatever is stored, so a losing candidate is discarded.
 */
#include "auth/server_secrets.hpp"

#include <soci/soci.h>
#include <sodium.h>

#include <stdexcept>

namespace tandor {

std::string load_or_create_secret(Database& db, const Clock& clock, const std::string& name) {
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  const std::string candidate = hex;
  const long long now = clock.now_ms();
  std::string stored;
  db.with_session([&](soci::session& sql) {
    sql << "INSERT INTO server_secrets (name, value, created_at) VALUES (:n, :v, :t) "
           "ON CONFLICT (name) DO NOTHING",
        soci::use(name), soci::use(candidate), soci::use(now);
    sql << "SELECT value FROM server_secrets WHERE name = :n", soci::into(stored), soci::use(name);
  });
  std::string bytes(32, '\0');
  size_t len = 0;
  // A stored value must be exactly 64 hex characters that decode to 32 bytes; anything else throws
  // rather than returning a short or partial key.
  if (stored.size() != 64 ||
      sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), stored.data(),
                     stored.size(), nullptr, &len, nullptr) != 0 ||
      len != 32) {
    throw std::runtime_error("server secret '" + name + "' in the database is damaged");
  }
  return bytes;
}

}  // namespace tandor
