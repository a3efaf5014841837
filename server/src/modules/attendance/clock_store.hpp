// The SQL of clock events as the office corrects them: reading and locking a
// person, their latest events, the events around one, and writing events.
// Every query is scoped to the organisation; another organisation's ids read
// as absent.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "time/clock.hpp"

namespace tandor::attendance {

struct StaffMember {
  std::string id;
  std::string full_name;
  bool active = true;
};

// The staff member, with their row locked until the transaction ends on
// PostgreSQL (SQLite's write transaction already holds the whole database),
// so two clock calls for one person run one after the other.
std::optional<StaffMember> lock_staff(soci::session& sql, const std::string& org_id,
                                      const std::string& staff_id);

// Locks a shift row the same way; false when the organisation has no such shift.
bool lock_shift(soci::session& sql, const std::string& org_id, const std::string& shift_id);

struct ClockEventRow {
  std::string id;
  std::string org_id;
  std::string staff_id;
  std::optional<std::string> shift_id;  // none for a clock-in tied to no shift
  std::string event_type;
  EpochMs occurred_at = 0;
  std::optional<EpochMs> original_occurred_at;  // set once corrected
  std::optional<std::string> adjusted_by;       // user id of the last correction
  std::optional<std::string> device_id;         // none for events made in the office
  // Where the phone was (decimal degrees), when the staff side sent it; never
  // copied into audit entries or logs.
  std::optional<double> latitude;
  std::optional<double> longitude;
  long long recorded_order = 0;                 // 1, 2, 3… per person
  EpochMs created_at = 0;
};

std::optional<ClockEventRow> find_event(soci::session& sql, const std::string& org_id,
                                        const std::string& event_id);
// The person's latest event (in time order), or their latest clock-in.
std::optional<ClockEventRow> latest_event(soci::session& sql, const std::string& org_id,
                                          const std::string& staff_id);
std::optional<ClockEventRow> latest_clock_in(soci::session& sql, const std::string& org_id,
                                             const std::string& staff_id);

// The times of the person's events just before and just after `e`.
struct Neighbours {
  std::optional<EpochMs> before;
  std::optional<EpochMs> after;
};
Neighbours neighbours_of(soci::session& sql, const ClockEventRow& e);

// Writes a new event, giving it the person's next recorded_order.
void insert_event(soci::session& sql, ClockEventRow& e);
// Writes occurred_at, original_occurred_at and adjusted_by.
void update_event_time(soci::session& sql, const ClockEventRow& e);
void delete_event(soci::session& sql, const std::string& org_id, const std::string& event_id);

bool is_assigned(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                 const std::string& staff_id);

// The shift a clock-in without one attaches to: of the person's assigned,
// published (or later) shifts, the one under way at `now` that started first,
// else the one starting soonest within `early_ms` after `now`.
std::optional<std::string> shift_to_clock_into(soci::session& sql, const std::string& org_id,
                                               const std::string& staff_id, EpochMs now,
                                               EpochMs early_ms);

// The event as an audit entry's before or after data.
nlohmann::json event_audit_json(const ClockEventRow& e);

}  // namespace tandor::attendance
