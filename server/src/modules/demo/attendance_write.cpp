/*
 * Turns the schedule's missed-shift flags into the owner's notices and stores them all with one
 * bulk insert. Plan lookups supply each notice's staff name and its site's zone and name, so the
 * plan and the schedule must come from the same run.
 */
#include "modules/demo/attendance_write.hpp"

#include <soci/soci.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "modules/demo/catalogue.hpp"
#include "modules/scheduling/business_activity.hpp"
#include "util/ids.hpp"

namespace tandor::demo {

void write_missed_shift_notices(soci::session& sql, const std::string& org_id,
                                const std::string& owner_id, const DemoPlan& plan,
                                const DemoSchedule& schedule) {
  std::unordered_map<std::string, const PlannedLocation*> places;
  for (const auto& l : plan.locations) places[l.id] = &l;
  std::unordered_map<std::string, const std::string*> names;
  for (const auto& s : plan.staff) names[s.id] = &s.full_name;

  // These are parallel columns for the bulk insert. Each call to add pushes one value onto every
  // one of them, so they always have equal length.
  std::vector<std::string> ids, titles, bodies;
  std::vector<long long> created, read;
  std::vector<soci::indicator> read_nulls;
  const auto add = [&](const char* title, std::string body, EpochMs at,
                       const std::optional<EpochMs>& read_at) {
    ids.push_back(new_uuid());
    titles.push_back(title);
    bodies.push_back(std::move(body));
    created.push_back(at);
    read.push_back(read_at.value_or(0));
    // An open flag writes read_at as NULL through the indicator, which leaves its notices unread.
    read_nulls.push_back(read_at ? soci::i_ok : soci::i_null);
  };
  for (const auto& s : schedule.shifts) {
    // Only the first assigned person is named in the notice.
    if (!s.no_show || s.staff_ids.empty()) continue;
    const auto& flag = *s.no_show;
    const auto name = names.find(s.staff_ids.front());
    // A shift whose person is not in the plan gets no notice.
    if (name == names.end()) continue;
    // "Tue 3 Mar 2026 at 09:00 at Brooklyn Office", in the site's zone.
    const PlannedLocation* place = nullptr;
    if (s.location_id) {
      const auto it = places.find(*s.location_id);
      if (it != places.end()) place = it->second;
    }
    // Without a known location, the time is shown in the organisation's zone and no site name is
    // added.
    auto moment = scheduling::moment_text(place ? place->timezone : std::string(kOrganisationZone),
                                          s.start_at);
    if (place) moment += " at " + place->name;
    const char* tail = ". It is waiting for review under Attendance.";
    add("Missed shift", *name->second + " did not clock in for the shift on " + moment + tail,
        flag.flagged_at, flag.resolved_at);
    if (flag.staff_responded_at) {
      add("Missed shift explained", *name->second + " explained the missed shift on " + moment + tail,
          *flag.staff_responded_at, flag.resolved_at);
    }
  }
  // With nothing flagged, no statement is run at all.
  if (ids.empty()) return;
  // The org and owner values repeat once per row because every bulk-bound vector must have the
  // same length.
  std::vector<std::string> orgs(ids.size(), org_id), users(ids.size(), owner_id);
  sql << "INSERT INTO notifications (id, org_id, user_id, title, body, read_at, created_at) "
         "VALUES (:id, :org, :user, :title, :body, :read, :at)",
      soci::use(ids), soci::use(orgs), soci::use(users), soci::use(titles), soci::use(bodies),
      soci::use(read, read_nulls), soci::use(created);
}

}  // namespace tandor::demo
