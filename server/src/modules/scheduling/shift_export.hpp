// The CSV export of shifts for payroll and billing: one row per staff member
// per segment (a shift without segments is one segment of its own service
// type; an unassigned shift gives one row with an empty Staff cell). Times are
// wall-clock in each shift's zone (its location's, else the organisation's),
// named in the "Time zone" column.
//
// Columns: Shift ID, Date (the shift's local start date, yyyy-MM-dd), Start,
// End (the segment's, yyyy-MM-dd HH:mm), Time zone, Hours (the segment's, two
// decimals), Status (the status word), Location, Client, Service type (the
// segment's), Staff, Actual start, Actual end (that person's earliest
// clock-in and latest clock-out on the shift, yyyy-MM-dd HH:mm; the end is
// empty while they are still clocked in; the shift's own window on an
// unassigned row), Payroll approved, Billing approved (Yes/No), Notes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "modules/scheduling/review_rows.hpp"

namespace tandor::scheduling {

// One cell as RFC 4180 writes it: quoted when it holds a comma, a quote, a
// line break or a leading or trailing blank, quotes doubled. A cell that a
// spreadsheet would run as a formula (first character = + - @, a tab or a
// carriage return) gets a leading apostrophe first, so exported free text
// such as notes can never execute.
std::string csv_cell(std::string_view text);

// The whole file (header line first, CRLF line ends). `org_zone` applies to
// shifts whose location has no zone of its own.
std::string shifts_csv(const std::vector<ReviewShift>& shifts, const std::string& org_zone);

}  // namespace tandor::scheduling
