// The lease row of a periodic scan (scan_leases). Every instance asks for the
// pass; one conditional UPDATE gives it to one of them, on SQLite and
// PostgreSQL alike: the pass must be due (next_pass_at reached, unless forced)
// and nobody's lease may be running. The holder renews the lease while it
// works and, when done, sets the next pass one interval later. A holder that
// dies blocks the others only until its lease runs out.
#pragma once

#include <optional>
#include <string>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

class ScanLease {
 public:
  ScanLease(Database& db, std::string name, std::string holder, EpochMs lease_ms)
      : db_(db), name_(std::move(name)), holder_(std::move(holder)), lease_ms_(lease_ms) {}

  // Adds the row when missing (the first instance wins; the rest do nothing).
  void ensure_row();
  // Takes the pass. Returns the clock reading of the last finished pass (0
  // before the first) when taken, nullopt when not due or held by another.
  std::optional<EpochMs> take(EpochMs now, bool force);
  // Extends the lease; false when it is no longer ours.
  bool renew(EpochMs now);
  // Ends a pass begun at `pass_now`; the next one is due at `next_pass_at`.
  void finish(EpochMs pass_now, EpochMs next_pass_at);
  // Gives the lease back after a failed pass; the pass stays due.
  void release();

 private:
  Database& db_;
  std::string name_;
  std::string holder_;
  EpochMs lease_ms_;
};

}  // namespace tandor::attendance
