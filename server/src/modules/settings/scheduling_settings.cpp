/*
 * Loads and stores one row per organisation for the work settings and the shift policy. Reads
 * leave the struct defaults in place when no row exists, and booleans travel as 0/1 integers.
 * Writes replace the row by deleting and re-inserting it, stamping updated_at with the caller's
 * time, so they depend on the caller's transaction to keep that swap whole.
 */
#include "modules/settings/scheduling_settings.hpp"

#include <soci/soci.h>

namespace tandor::settings {

WorkSettings read_work_settings(soci::session& sql, const std::string& org_id) {
  WorkSettings w;
  int breaks = 0;
  sql << "SELECT weekly_hours_limit, overtime_multiplier, breaks_enabled FROM work_settings "
         "WHERE org_id = :org",
      soci::into(w.weekly_hours_limit), soci::into(w.overtime_multiplier), soci::into(breaks),
      soci::use(org_id);
  // got_data is false when the organisation has no row; breaks_enabled then keeps its default
  // false instead of taking the local 0.
  if (sql.got_data()) w.breaks_enabled = breaks != 0;
  return w;
}

ShiftPolicy read_shift_policy(soci::session& sql, const std::string& org_id) {
  ShiftPolicy p;
  // auto_flag starts at 1 to match the no_show_auto_flag default; both flags are copied into the
  // struct only when a row was found.
  int auto_approve = 0, auto_flag = 1;
  sql << "SELECT cancel_cutoff_minutes, edit_cutoff_minutes, reassign_cutoff_minutes, "
         "open_shift_auto_approve, no_show_auto_flag, no_show_grace_after_end_minutes, "
         "late_threshold_minutes FROM shift_policies WHERE org_id = :org",
      soci::into(p.cancel_cutoff_minutes), soci::into(p.edit_cutoff_minutes),
      soci::into(p.reassign_cutoff_minutes), soci::into(auto_approve), soci::into(auto_flag),
      soci::into(p.no_show_grace_after_end_minutes), soci::into(p.late_threshold_minutes),
      soci::use(org_id);
  if (sql.got_data()) {
    p.open_shift_auto_approve = auto_approve != 0;
    p.no_show_auto_flag = auto_flag != 0;
  }
  return p;
}

void write_work_settings(soci::session& sql, const std::string& org_id, const WorkSettings& w,
                         EpochMs now) {
  // The EpochMs value is copied into a local long long, which is what gets bound as updated_at.
  long long at = now;
  int breaks = w.breaks_enabled ? 1 : 0;
  // Delete-then-insert makes re-saving an upsert and keeps one row per organisation; between the
  // two statements the row is gone, which is why callers wrap this in a transaction.
  sql << "DELETE FROM work_settings WHERE org_id = :org", soci::use(org_id);
  sql << "INSERT INTO work_settings (org_id, weekly_hours_limit, overtime_multiplier, "
         "breaks_enabled, updated_at) VALUES (:org, :limit, :mult, :breaks, :at)",
      soci::use(org_id), soci::use(w.weekly_hours_limit), soci::use(w.overtime_multiplier),
      soci::use(breaks), soci::use(at);
}

void write_shift_policy(soci::session& sql, const std::string& org_id, const ShiftPolicy& p,
                        EpochMs now) {
  long long at = now;
  int auto_approve = p.open_shift_auto_approve ? 1 : 0, auto_flag = p.no_show_auto_flag ? 1 : 0;
  sql << "DELETE FROM shift_policies WHERE org_id = :org", soci::use(org_id);
  sql << "INSERT INTO shift_policies (org_id, cancel_cutoff_minutes, edit_cutoff_minutes, "
         "reassign_cutoff_minutes, open_shift_auto_approve, no_show_auto_flag, "
         "no_show_grace_after_end_minutes, late_threshold_minutes, updated_at) VALUES (:org, "
         ":cancel, :edit, :reassign, :auto_approve, :auto_flag, :grace, :late, :at)",
      soci::use(org_id), soci::use(p.cancel_cutoff_minutes), soci::use(p.edit_cutoff_minutes),
      soci::use(p.reassign_cutoff_minutes), soci::use(auto_approve), soci::use(auto_flag),
      soci::use(p.no_show_grace_after_end_minutes), soci::use(p.late_threshold_minutes),
      soci::use(at);
}

}  // namespace tandor::settings
