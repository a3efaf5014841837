#include "auth/throttle.hpp"

#include <soci/soci.h>

namespace tandor {

long long Throttle::count_recent(const std::string& scope, const std::string& subject,
                                 EpochMs window_ms) const {
  const long long since = clock_.now_ms() - window_ms;
  long long n = 0;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT COUNT(*) FROM throttle_events WHERE scope = :s AND subject = :k AND at > :t",
        soci::into(n), soci::use(scope), soci::use(subject), soci::use(since);
  });
  return n;
}

EpochMs Throttle::since_latest(const std::string& scope, const std::string& subject,
                               EpochMs window_ms) const {
  const long long now = clock_.now_ms();
  const long long since = now - window_ms;
  long long latest = 0;
  soci::indicator ind = soci::i_null;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT MAX(at) FROM throttle_events WHERE scope = :s AND subject = :k AND at > :t",
        soci::into(latest, ind), soci::use(scope), soci::use(subject), soci::use(since);
  });
  return ind == soci::i_ok ? now - latest : -1;
}

void Throttle::record(const std::string& scope, const std::string& subject) const {
  const long long now = clock_.now_ms();
  db_.with_session([&](soci::session& sql) {
    sql << "INSERT INTO throttle_events (scope, subject, at) VALUES (:s, :k, :t)",
        soci::use(scope), soci::use(subject), soci::use(now);
  });
}

void Throttle::clear(const std::string& scope, const std::string& subject) const {
  db_.with_session([&](soci::session& sql) {
    sql << "DELETE FROM throttle_events WHERE scope = :s AND subject = :k", soci::use(scope),
        soci::use(subject);
  });
}

void Throttle::prune(EpochMs max_age_ms) const {
  const long long before = clock_.now_ms() - max_age_ms;
  db_.with_session([&](soci::session& sql) {
    sql << "DELETE FROM throttle_events WHERE at < :t", soci::use(before);
  });
}

}  // namespace tandor
