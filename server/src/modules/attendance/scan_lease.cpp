/*
 * Runs each lease step on the one scan_leases row named by name_, each in its own session.
 * ensure_row must have added the row, or take always returns nullopt. take reads first, then tries
 * a conditional UPDATE that decides the winner. renew, finish and release change the row only
 * while holder still equals holder_.
 */
#include "modules/attendance/scan_lease.hpp"

#include <soci/soci.h>

namespace tandor::attendance {

namespace {

// Folds every binding onto the prepare with the comma operator, executes once, and returns the
// affected row count, which tells callers whether a conditional UPDATE matched.
template <class... Uses>
long long changed_rows(soci::session& sql, const std::string& text, Uses&&... uses) {
  soci::statement st = ((sql.prepare << text), ..., std::forward<Uses>(uses));
  st.execute(true);
  return st.get_affected_rows();
}

}  // namespace

void ScanLease::ensure_row() {
  db_.with_session([&](soci::session& sql) {
    sql << "INSERT INTO scan_leases (name, holder, lease_until, next_pass_at, last_pass_at, passes) "
           "VALUES (:name, NULL, 0, 0, 0, 0) ON CONFLICT (name) DO NOTHING",
        soci::use(name_);
  });
}

std::optional<EpochMs> ScanLease::take(EpochMs now, bool force) {
  return db_.with_session([&](soci::session& sql) -> std::optional<EpochMs> {
    long long next = 0, until = 0, last = 0;
    // A read first, so an idle poll writes nothing.
    sql << "SELECT next_pass_at, lease_until, last_pass_at FROM scan_leases WHERE name = :name",
        soci::into(next), soci::into(until), soci::into(last), soci::use(name_);
    // No row, a running lease (until > now), or a pass not yet due and not forced all return
    // nullopt. For example, with next=1000 and now=900 an unforced take stops here, but a forced
    // one goes on if until <= 900.
    if (!sql.got_data() || until > now || (!force && next > now)) return std::nullopt;
    // Each named placeholder (:now, :now2) gets its own variable.
    long long at = now, at2 = now, new_until = now + lease_ms_;
    const int forced = force ? 1 : 0;
    // The UPDATE repeats the read's conditions, so if another instance took the row between the
    // read and this write, no row changes here.
    const auto won = changed_rows(
        sql,
        "UPDATE scan_leases SET holder = :holder, lease_until = :until WHERE name = :name "
        "AND lease_until <= :now AND (next_pass_at <= :now2 OR :forced = 1)",
        soci::use(holder_), soci::use(new_until), soci::use(name_), soci::use(at), soci::use(at2),
        soci::use(forced));
    if (won != 1) return std::nullopt;
    // last was read before the UPDATE, which leaves last_pass_at untouched.
    return last;
  });
}

bool ScanLease::renew(EpochMs now) {
  return db_.with_session([&](soci::session& sql) {
    long long until = now + lease_ms_;
    // Matching on holder makes this false once another instance has taken the row after the lease
    // ran out.
    return changed_rows(sql,
                        "UPDATE scan_leases SET lease_until = :until WHERE name = :name AND "
                        "holder = :holder",
                        soci::use(until), soci::use(name_), soci::use(holder_)) == 1;
  });
}

void ScanLease::finish(EpochMs pass_now, EpochMs next_pass_at) {
  db_.with_session([&](soci::session& sql) {
    long long last = pass_now, next = next_pass_at;
    // The holder match means a late finish, after another instance has taken over, changes
    // nothing.
    sql << "UPDATE scan_leases SET holder = NULL, lease_until = 0, last_pass_at = :last, "
           "next_pass_at = :next, passes = passes + 1 WHERE name = :name AND holder = :holder",
        soci::use(last), soci::use(next), soci::use(name_), soci::use(holder_);
  });
}

void ScanLease::release() {
  db_.with_session([&](soci::session& sql) {
    // next_pass_at is left as it was, so the next take still finds the pass due.
    sql << "UPDATE scan_leases SET holder = NULL, lease_until = 0 WHERE name = :name AND "
           "holder = :holder",
        soci::use(name_), soci::use(holder_);
  });
}

}  // namespace tandor::attendance
