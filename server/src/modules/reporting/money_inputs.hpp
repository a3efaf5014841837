// Everything the money figures of one request need, read with a fixed handful
// of set queries (no query per shift): the organisation's zone and work
// settings, its names and rate tables, and the non-cancelled shifts starting
// in [lower, to] with their assignments and segments, where lower is the
// start of the organisation's week (Monday 00:00 in its zone) holding `from`:
// overtime counts a person's minutes from the start of each week. Records are numbered as
// they are read (ints index the vectors below), so the one pass over the
// shifts compares numbers, not id texts.
#pragma once

#include <soci/session.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "rates/resolution.hpp"
#include "rates/staff_pay.hpp"
#include "time/clock.hpp"

namespace tandor::reporting {

// Hashes ids by their first eight bytes: ids are random UUID texts, so those
// spread well, and a year of shifts looks up several ids per row.
struct IdHash {
  size_t operator()(const std::string& id) const noexcept;
};

// Ids numbered in the order first seen.
class Numbering {
 public:
  int number(const std::string& id);
  // -1 for an id never numbered.
  int find(const std::string& id) const;
  const std::string& id(int n) const { return ids_[static_cast<size_t>(n)]; }
  size_t size() const { return ids_.size(); }

 private:
  std::unordered_map<std::string, int, IdHash> numbers_;
  std::vector<std::string> ids_;
};

struct NamedRecord {
  std::string id;
  std::string name;
};

struct MoneySegment {
  EpochMs start_at = 0;
  EpochMs end_at = 0;
  int service_type = -1;
};

struct MoneyShift {
  std::string id;
  EpochMs start_at = 0;
  EpochMs end_at = 0;
  int client = -1;                     // index into clients, -1 without one
  int service_type = -1;               // index into service_types, -1 without one
  int zone = 0;                        // index into zones; 0 is the organisation's
  std::vector<int> staff;              // indexes into staff
  std::vector<MoneySegment> segments;  // in time order; empty when not split
};

// One service type's billing rates: its default and per-client overrides.
struct BillingTable {
  rates::RateHistory fallback;
  std::unordered_map<int, rates::RateHistory> by_client;  // client index ->
};

struct MoneyInputs {
  EpochMs lower = 0;
  std::string org_zone;
  double weekly_hours_limit = 40;
  double overtime_multiplier = 1.5;

  std::vector<std::string> zones;  // zones[0] is the organisation's
  std::vector<NamedRecord> service_types;
  std::vector<std::vector<std::string>> required_skills;  // per service type: skill ids
  std::vector<NamedRecord> clients;
  std::vector<NamedRecord> staff;
  std::vector<BillingTable> billing;      // per service type
  std::vector<rates::StaffPayRates> pay;  // per staff member

  std::vector<MoneyShift> shifts;  // by start, then id
};

// The caller's organisation's inputs for shifts starting in [lower, to].
MoneyInputs load_money_inputs(soci::session& sql, const std::string& org_id, EpochMs from,
                              EpochMs to);

}  // namespace tandor::reporting
