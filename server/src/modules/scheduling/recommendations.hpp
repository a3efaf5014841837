// Ranking staff for one shift. The rules are pure functions over values the
// loader (recommendation_loader.cpp) reads with a handful of set queries, so
// they are tested as tables without a database.
//
// Every active staff member starts at 100:
//   availability  +35 a window covers the whole shift; -25 windows exist but
//                 none covers it; 0 no windows at all
//   skills        +floor(35 x matched / required) (all: +35; none required:
//                 0), and -15 for each required skill the person lacks
//   pay rate      -100 when skills are required and the person has no rate in
//                 force for any of them on the shift's date
//   conflict      -200 when another non-cancelled shift they are assigned to
//                 overlaps this one
//   weekly hours  -60 when this week's scheduled hours plus this shift pass the
//                 weekly limit; else -25 when they pass 80 % of it
#pragma once

#include <date/date.h>

#include <string>
#include <vector>

#include "time/zoned.hpp"

namespace tandor::scheduling {

enum class Availability { available, unavailable, not_set };
const char* availability_word(Availability a);  // "available", "unavailable", "not_set"

// One availability window in minutes of the day. Windows never cross
// midnight; an end at 23:59 (or 23:59:59) counts as reaching midnight.
struct AvailabilityWindow {
  int day_of_week = 0;  // 0 = Monday … 6 = Sunday
  int start_minute = 0;
  int end_minute = 0;
};

// Whether one person's windows cover a shift whose local start and end (in the
// shift's zone) are given. Each local day the shift touches needs one window
// covering its part: the start day from the start time to midnight (or the
// end), whole days in between, the end day from midnight to the end time. A
// shift ending exactly at midnight does not touch the next day. So a shift
// within one day needs one window spanning it, and an overnight 22:00-06:00
// needs a window running to midnight on the start day and one from 00:00 on
// the next. Windows are not joined within a day (09:00-12:00 and 12:00-17:00
// do not cover 10:00-15:00).
Availability availability_for(const std::vector<AvailabilityWindow>& windows, const WallTime& start,
                              const WallTime& end);
// The covering rule alone; `windows` need only hold the days the shift touches.
bool covers_shift(const std::vector<AvailabilityWindow>& windows, const WallTime& start,
                  const WallTime& end);

// Monday 0 … Sunday 6 of a local day.
int day_of_week(date::local_days day);

struct CandidateFacts {
  Availability availability = Availability::not_set;
  int required_skill_count = 0;
  int matching_skill_count = 0;
  bool has_pay_rate = true;  // meaningful only when skills are required
  bool has_conflict = false;
  long long week_minutes = 0;  // already scheduled this week, this shift excluded
};

struct CandidateScore {
  int score = 100;
  bool would_exceed_weekly_limit = false;
  bool approaching_overtime = false;
};

// The score of one candidate for a shift of `shift_minutes`, under a weekly
// limit of `weekly_limit_hours` (a limit of 0 or less means none).
CandidateScore score_candidate(const CandidateFacts& facts, long long shift_minutes,
                               double weekly_limit_hours);

// One row of the reply.
struct Recommendation {
  std::string staff_id;
  std::string full_name;
  CandidateFacts facts;
  CandidateScore score;
  std::vector<std::string> missing_skills;  // names, in name order
};

// Best first: score descending, then name with ASCII letters case folded,
// then id.
void rank_recommendations(std::vector<Recommendation>& rows);

// The JSON array of StaffRecommendation objects.
std::string recommendations_json_text(const std::vector<Recommendation>& rows);

}  // namespace tandor::scheduling
