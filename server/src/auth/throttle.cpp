/*
 * Stores throttle events as rows of scope, subject, time and id, and checks limits by counting
 * rows inside a window. take inserts first, counts after, and deletes its own rows when refused.
 * refund, record and clear add or remove rows directly. Old rows are pruned from inside take, at
 * most about once an hour per process.
 */
#include "auth/throttle.hpp"

#include <soci/soci.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "util/ids.hpp"

namespace tandor {

namespace {

constexpr EpochMs kPruneEveryMs = 3600LL * 1000;

void insert_event(soci::session& sql, const std::string& scope, const std::string& subject,
                  const std::string& id, long long at) {
  sql << "INSERT INTO throttle_events (scope, subject, at, id) VALUES (:s, :k, :t, :id)",
      soci::use(scope), soci::use(subject), soci::use(at), soci::use(id);
}

// Matching on id as well removes only this one event, not others of the same scope and subject
// recorded at the same millisecond.
void delete_event(soci::session& sql, const ThrottleEvent& e) {
  sql << "DELETE FROM throttle_events WHERE scope = :s AND subject = :k AND id = :id",
      soci::use(e.scope), soci::use(e.subject), soci::use(e.id);
}

}  // namespace

Throttle::Taken Throttle::take(const std::vector<ThrottleLimit>& limits) const {
  const long long now = clock_.now_ms();
  prune_now_and_then(now);
  Taken taken;
  db_.with_session([&](soci::session& sql) {
    // Each insert commits on its own before any count runs (no transaction
    // here): a count sees every event committed before it, its own included.
    for (const auto& l : limits) {
      ThrottleEvent e{l.scope, l.subject, new_uuid()};
      insert_event(sql, e.scope, e.subject, e.id, now);
      taken.events.push_back(std::move(e));
    }
    // Counting stops at the first full limit, so later limits are not examined.
    for (size_t i = 0; i < limits.size() && !taken.refused_limit; ++i) {
      const auto& l = limits[i];
      const long long since = now - l.window_ms;
      long long n = 0;
      long long oldest = now;
      soci::indicator oldest_ind = soci::i_null;
      sql << "SELECT COUNT(*), MIN(at) FROM throttle_events "
             "WHERE scope = :s AND subject = :k AND at > :t",
          soci::into(n), soci::into(oldest, oldest_ind), soci::use(l.scope),
          soci::use(l.subject), soci::use(since);
      // Greater than, not equal, because the count includes this event: with max_events 5, the
      // fifth event passes and the sixth is refused.
      if (n > l.max_events) {
        taken.refused_limit = i;
        // Example: window 900000 ms, oldest counted event at now minus 600000, so retry after
        // 300000 ms. The floor of 1 keeps the value positive.
        const long long from = oldest_ind == soci::i_ok ? oldest : now;
        taken.retry_after_ms = std::max<long long>(from + l.window_ms - now, 1);
      }
    }
    // Refusal deletes every event of this call, including those under limits that passed, so a
    // refused try leaves no rows behind.
    if (taken.refused_limit) {
      for (const auto& e : taken.events) delete_event(sql, e);
      taken.events.clear();
    }
  });
  return taken;
}

void Throttle::refund(const std::vector<ThrottleEvent>& events) const {
  if (events.empty()) return;
  db_.with_session([&](soci::session& sql) {
    for (const auto& e : events) delete_event(sql, e);
  });
}

void Throttle::record(const std::string& scope, const std::string& subject) const {
  const long long now = clock_.now_ms();
  const auto id = new_uuid();
  db_.with_session([&](soci::session& sql) { insert_event(sql, scope, subject, id, now); });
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

void Throttle::prune_now_and_then(EpochMs now) const {
  // last_prune_ starts at 0, so the first take of a process prunes.
  EpochMs last = last_prune_.load();
  if (now - last < kPruneEveryMs) return;
  // One thread of this instance prunes; the others go on.
  if (!last_prune_.compare_exchange_strong(last, now)) return;
  // A failed prune is logged and swallowed so that take goes on. last_prune_ has already moved
  // forward, so the next try waits another hour.
  try {
    prune(kThrottleRetentionMs);
  } catch (const std::exception&) {
    spdlog::warn("throttle: pruning old events failed; will try again later");
  }
}

}  // namespace tandor
