/*
 * Validates a week of availability windows. Each time is normalised to HH:MM:SS so that plain
 * string comparison orders times correctly. The windows are then sorted by day and start, and
 * neighbouring windows on the same day are checked for overlap.
 */
#include "modules/staff/availability.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "http/api_error.hpp"

namespace tandor::staff {

namespace {

using nlohmann::json;

// Fails unless both characters are digits; a value above max is still written to out, but the
// function returns false.
bool two_digits(std::string_view s, int max, int* out) {
  if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return false;
  *out = (s[0] - '0') * 10 + (s[1] - '0');
  return *out <= max;
}

std::string read_time(const json& window, const char* name) {
  const auto it = window.find(name);
  std::optional<std::string> t;
  // A missing or non-string member leaves t empty, so it gets the same error as a badly formed
  // time.
  if (it != window.end() && it->is_string()) t = normalise_time(it->get_ref<const std::string&>());
  if (!t) throw bad_request(fmt::format("{} must be a time like 09:00 or 09:00:00.", name));
  return *t;
}

}  // namespace

std::optional<std::string> normalise_time(std::string_view text) {
  if (text.size() != 5 && text.size() != 8) return std::nullopt;
  int h = 0, m = 0, s = 0;
  if (!two_digits(text.substr(0, 2), 23, &h) || text[2] != ':' ||
      !two_digits(text.substr(3, 2), 59, &m)) {
    return std::nullopt;
  }
  if (text.size() == 8 && (text[5] != ':' || !two_digits(text.substr(6, 2), 59, &s))) {
    return std::nullopt;
  }
  // For example, "9:05" (four characters) fails the size check, "09:05" becomes "09:05:00", and
  // "24:00" fails because the hour limit is 23.
  return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

std::vector<AvailabilityWindow> read_week(const json& body) {
  if (!body.is_array()) {
    throw bad_request("The request body must be a list of availability windows.");
  }
  // Checked before any window is parsed, so an oversized list is refused as a whole.
  if (body.size() > kMaxAvailabilityWindows) {
    throw bad_request(
        fmt::format("At most {} availability windows can be set.", kMaxAvailabilityWindows));
  }
  std::vector<AvailabilityWindow> week;
  for (const auto& w : body) {
    if (!w.is_object()) throw bad_request("Each availability window must be an object.");
    const auto day = w.find("day_of_week");
    if (day == w.end() || !day->is_number_integer() || day->get<long long>() < 0 ||
        day->get<long long>() > 6) {
      throw bad_request("Day must be between 0 (Monday) and 6 (Sunday).");
    }
    AvailabilityWindow a{static_cast<int>(day->get<long long>()), read_time(w, "start_time"),
                         read_time(w, "end_time")};
    // Equal times are refused as well, so a window cannot end at its start or run past midnight
    // into the next day.
    if (a.end_time <= a.start_time) throw bad_request("end_time must be after start_time.");
    week.push_back(std::move(a));
  }
  std::sort(week.begin(), week.end(), [](const auto& a, const auto& b) {
    return a.day_of_week != b.day_of_week ? a.day_of_week < b.day_of_week
                                          : a.start_time < b.start_time;
  });
  // Checking neighbours is enough: once a day's windows are sorted by start, any overlap shows up
  // between some adjacent pair.
  for (size_t i = 1; i < week.size(); ++i) {
    // Sorted by start: a window overlaps the one before when it starts before
    // that one ends. Touching windows (17:00 end, 17:00 start) are fine.
    if (week[i].day_of_week == week[i - 1].day_of_week &&
        week[i].start_time < week[i - 1].end_time) {
      throw bad_request("Two windows on the same day must not overlap.");
    }
  }
  return week;
}

}  // namespace tandor::staff
