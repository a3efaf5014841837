/*
 * Scores, orders and writes out staff recommendations for a shift, and decides whether
 * availability windows cover it. covers_shift walks each local day the shift touches and asks
 * day_covered for one window spanning that day's part. score_candidate turns one person's facts
 * into points and flags. rank_recommendations sorts the scored rows, and recommendations_json_text
 * writes them in that order as a JSON array.
 */
#include "modules/scheduling/recommendations.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "http/json_text.hpp"
#include "util/ascii_order.hpp"

namespace tandor::scheduling {

namespace {

constexpr int kMidnight = 24 * 60;

// Stored ends carry seconds that parse_time_of_day drops; 23:59 is as late as
// a window can end, so it stands for midnight.
int effective_end(const AvailabilityWindow& w) {
  // 23:59 (1439) or later becomes 1440, so such a window can cover a part that runs to midnight.
  return w.end_minute >= kMidnight - 1 ? kMidnight : w.end_minute;
}

bool day_covered(const std::vector<AvailabilityWindow>& windows, int dow, int from, int to) {
  return std::any_of(windows.begin(), windows.end(), [&](const AvailabilityWindow& w) {
    // A single window must hold the whole part, and windows that meet are not joined: 09:00-12:00
    // and 12:00-17:00 each fail 600-900.
    return w.day_of_week == dow && w.start_minute <= from && effective_end(w) >= to;
  });
}

// Hours with at most two decimals, written as the shortest number.
std::string hours_text(long long minutes) {
  // Rounds to hundredths first: 20 minutes is 0.3333, scaled and rounded to 33, then 0.33; 450
  // minutes gives 7.5.
  return fmt::format("{}", std::round(static_cast<double>(minutes) / 60.0 * 100.0) / 100.0);
}

}  // namespace

const char* availability_word(Availability a) {
  switch (a) {
    case Availability::available: return "available";
    case Availability::unavailable: return "unavailable";
    case Availability::not_set: break;
  }
  return "not_set";
}

int day_of_week(date::local_days day) {
  // ISO numbers Monday 1 to Sunday 7, so subtracting one gives the Monday-0 index the windows use.
  return static_cast<int>(date::weekday(day).iso_encoding()) - 1;
}

Availability availability_for(const std::vector<AvailabilityWindow>& windows, const WallTime& start,
                              const WallTime& end) {
  if (windows.empty()) return Availability::not_set;
  return covers_shift(windows, start, end) ? Availability::available : Availability::unavailable;
}

bool covers_shift(const std::vector<AvailabilityWindow>& windows, const WallTime& start,
                  const WallTime& end) {
  auto last_day = end.day;
  int last_to = end.minute_of_day;
  // 09:00 Monday to 00:00 Tuesday is checked as Monday 540-1440 only.
  if (last_day > start.day && last_to == 0) {  // ends at midnight: the next day is untouched
    last_day -= date::days(1);
    last_to = kMidnight;
  }
  // Overnight 22:00-06:00 checks the start day over 1320-1440 and the next day over 0-360; the
  // first uncovered day returns false.
  for (auto d = start.day; d <= last_day; d += date::days(1)) {
    const int from = d == start.day ? start.minute_of_day : 0;
    const int to = d == last_day ? last_to : kMidnight;
    if (!day_covered(windows, day_of_week(d), from, to)) return false;
  }
  return true;
}

CandidateScore score_candidate(const CandidateFacts& f, long long shift_minutes,
                               double weekly_limit_hours) {
  CandidateScore out;
  if (f.availability == Availability::available) out.score += 35;
  if (f.availability == Availability::unavailable) out.score -= 25;
  if (f.required_skill_count > 0) {
    // Integer division floors: 2 of 3 skills gives 70/3 = 23, less 15 for the missing one, a net
    // +8.
    out.score += 35 * f.matching_skill_count / f.required_skill_count;
    out.score -= 15 * (f.required_skill_count - f.matching_skill_count);
    if (!f.has_pay_rate) out.score -= 100;
  }
  if (f.has_conflict) out.score -= 200;
  if (weekly_limit_hours > 0) {
    const long long limit = std::llround(weekly_limit_hours * 60.0);
    const long long total = f.week_minutes + shift_minutes;
    if (total > limit) {
      out.would_exceed_weekly_limit = true;
      out.score -= 60;
    } else if (total * 5 > limit * 4) {  // past 80 % of the limit
      out.approaching_overtime = true;
      out.score -= 25;
    }
  }
  return out;
}

void rank_recommendations(std::vector<Recommendation>& rows) {
  std::sort(rows.begin(), rows.end(), [](const Recommendation& a, const Recommendation& b) {
    // Names equal after case folding fall to staff_id, so the order never depends on the input
    // order.
    if (a.score.score != b.score.score) return a.score.score > b.score.score;
    if (const int c = compare_ascii_folded(a.full_name, b.full_name)) return c < 0;
    return a.staff_id < b.staff_id;
  });
}

std::string recommendations_json_text(const std::vector<Recommendation>& rows) {
  std::string out;
  out.reserve(rows.size() * 360 + 2);
  out.push_back('[');
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    if (i) out.push_back(',');
    out.append("{\"staff_id\":");
    json_text::append_string(out, r.staff_id);
    out.append(",\"full_name\":");
    json_text::append_string(out, r.full_name);
    out.append(",\"score\":");
    out.append(std::to_string(r.score.score));
    out.append(",\"has_conflict\":");
    json_text::append_bool(out, r.facts.has_conflict);
    out.append(",\"has_pay_rate\":");
    json_text::append_bool(out, r.facts.has_pay_rate);
    // The availability word is always one of three fixed words, so it is appended unescaped; names
    // and ids go through append_string.
    out.append(",\"availability_status\":\"");
    out.append(availability_word(r.facts.availability));
    out.append("\",\"required_skill_count\":");
    out.append(std::to_string(r.facts.required_skill_count));
    out.append(",\"matching_skill_count\":");
    out.append(std::to_string(r.facts.matching_skill_count));
    out.append(",\"missing_skills\":[");
    for (size_t k = 0; k < r.missing_skills.size(); ++k) {
      if (k) out.push_back(',');
      json_text::append_string(out, r.missing_skills[k]);
    }
    out.append("],\"would_exceed_weekly_limit\":");
    json_text::append_bool(out, r.score.would_exceed_weekly_limit);
    out.append(",\"approaching_overtime\":");
    json_text::append_bool(out, r.score.approaching_overtime);
    out.append(",\"hours_this_week\":");
    out.append(hours_text(r.facts.week_minutes));
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

}  // namespace tandor::scheduling
