// The five reports, each a JSON array of rows over the shifts starting in the
// range (report_range.hpp), for the caller's organisation. Read with one set
// query per kind of row; rows are ordered here, not in SQL, so both engines
// answer alike.
//
// Which shifts count:
// - staff hours and client visits: every shift but cancelled ones, drafts
//   included (planned work, as in the money figures); a shift counts wholly,
//   with its scheduled minutes (breaks are paid), in the range it starts in;
// - unfilled shifts: published shifts with fewer assigned staff than min_staff;
// - shift roster: every shift but cancelled ones;
// - shift variance: shifts with clock events, whatever their status.
#pragma once

#include <soci/session.h>

#include <string>

#include "modules/reporting/report_range.hpp"

namespace tandor::reporting {

// {staff_id, full_name, shift_count, total_minutes, total_hours}, by name.
std::string staff_hours_json(soci::session& sql, const std::string& org_id, const ReportRange& r);
// {client_id, client_name, shift_count, total_minutes, total_hours}, by name;
// shifts without a client are in no row.
std::string client_visits_json(soci::session& sql, const std::string& org_id, const ReportRange& r);
// {shift_id, start_at, end_at, min_staff, assigned_count, client_name,
//  service_type_name, location_name}, by start.
std::string unfilled_shifts_json(soci::session& sql, const std::string& org_id,
                                 const ReportRange& r);
// {shift_id, start_at, end_at, status, client_name, service_type_name,
//  location_name, staff_names}, by start.
std::string shift_roster_json(soci::session& sql, const std::string& org_id, const ReportRange& r);
// {shift_id, start_at, end_at, actual_start_at, actual_end_at, client_name,
//  staff_names, scheduled_minutes, scheduled_hours}, by start. The actual
// window is the earliest clock-in to the latest clock-out (end null while
// someone is still clocked in).
std::string shift_variance_json(soci::session& sql, const std::string& org_id,
                                const ReportRange& r);

}  // namespace tandor::reporting
