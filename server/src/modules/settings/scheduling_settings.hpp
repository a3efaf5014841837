// The organisation's scheduling settings, as the schedule rules read them.
// An organisation that never saved them gets the defaults below.
#pragma once

#include <soci/session.h>

#include <string>

#include "time/clock.hpp"

namespace tandor::settings {

struct WorkSettings {
  double weekly_hours_limit = 40;   // hours per week
  double overtime_multiplier = 1.5;
  bool breaks_enabled = false;
};

struct ShiftPolicy {
  int cancel_cutoff_minutes = 0;  // 0 = no gate
  int edit_cutoff_minutes = 0;
  int reassign_cutoff_minutes = 0;
  bool open_shift_auto_approve = false;
  bool no_show_auto_flag = true;
  int no_show_grace_after_end_minutes = 15;
  int late_threshold_minutes = 10;
};

WorkSettings read_work_settings(soci::session& sql, const std::string& org_id);
ShiftPolicy read_shift_policy(soci::session& sql, const std::string& org_id);
void write_work_settings(soci::session& sql, const std::string& org_id, const WorkSettings& w,
                         EpochMs now);
void write_shift_policy(soci::session& sql, const std::string& org_id, const ShiftPolicy& p,
                        EpochMs now);

}  // namespace tandor::settings
