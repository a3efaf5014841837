// Who is on which planned shift when: the demo's later planners use it to
// place extra shifts and requests where the person is free.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modules/demo/schedule_plan.hpp"

namespace tandor::demo {

class StaffCalendar {
 public:
  // Every assigned person's non-cancelled shifts.
  explicit StaffCalendar(const std::vector<PlannedShift>& shifts) {
    for (const auto& s : shifts) add(s);
  }

  void add(const PlannedShift& s) {
    if (s.status == "cancelled") return;
    for (const auto& id : s.staff_ids) add(id, s.start_at, s.end_at);
  }
  void add(const std::string& staff_id, EpochMs from, EpochMs to) {
    spans_[staff_id].emplace_back(from, to);
  }

  // True when one of the person's shifts overlaps [from, to).
  bool busy(const std::string& staff_id, EpochMs from, EpochMs to) const {
    const auto it = spans_.find(staff_id);
    if (it == spans_.end()) return false;
    for (const auto& [start, end] : it->second) {
      if (start < to && end > from) return true;
    }
    return false;
  }

 private:
  std::unordered_map<std::string, std::vector<std::pair<EpochMs, EpochMs>>> spans_;
};

// The staff of one unit of scale: indices [40 × unit, 40 × unit + 40) of the
// plan, so each unit's extras involve its own people.
inline constexpr size_t kStaffPerUnit = 40;

}  // namespace tandor::demo
