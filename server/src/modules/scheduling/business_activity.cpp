/*
 * Decides whether a shift carries activity that blocks deleting it, and formats a moment as
 * readable text for messages about a shift. The checks run in a fixed order and the first hit is
 * the reason given. Only clock events need a query; the other facts come from the Shift already
 * loaded.
 */
#include "modules/scheduling/business_activity.hpp"

#include <soci/soci.h>

#include <cstdio>

#include "time/zoned.hpp"

namespace tandor::scheduling {

std::optional<std::string> business_activity(soci::session& sql, const Shift& s) {
  // Clock events win over every flag on the row, so a shift with both events and a payroll
  // approval reports "has clock activity".
  int clock_events = 0;
  sql << "SELECT COUNT(*) FROM clock_events WHERE org_id = :org AND shift_id = :shift",
      soci::into(clock_events), soci::use(s.org_id), soci::use(s.id);
  if (clock_events > 0) return "has clock activity";
  if (s.payroll_approved) return "has a payroll approval";
  if (s.billing_approved) return "has a billing approval";
  if (s.status == kInProgress) return "is in progress";
  if (s.status == kCompleted) return "is completed";
  return std::nullopt;
}

std::string moment_text(const std::string& zone, EpochMs at) {
  // Indexed by weekday::c_encoding, which is 0 for Sunday, matching kDays.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto wall = instant_to_wall(zone, at);
  const date::year_month_day ymd{wall.day};
  const date::weekday wd{wall.day};
  char buf[64];
  // Months are 1 to 12, hence the minus one. A minute_of_day of 540 prints as 09:00.
  std::snprintf(buf, sizeof buf, "%s %u %s %d at %02d:%02d", kDays[wd.c_encoding()],
                static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                static_cast<int>(ymd.year()), wall.minute_of_day / 60, wall.minute_of_day % 60);
  return buf;
}

}  // namespace tandor::scheduling
