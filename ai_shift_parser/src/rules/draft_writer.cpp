/*
 * Turns a resolved clause into the output draft, with names looked up by index, clock strings, and
 * either a one-off date or a recurrence rule built by recurrence_rule. The rule's weekdays are a
 * bit mask in which bit d matches weekday_codes[d], the same index that weekday_index gives for a
 * date.
 */
#include "draft_writer.hpp"

#include <array>
#include <bit>

namespace ai_shift_parser::rules {

namespace {

constexpr std::array<const char*, 7> weekday_codes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// A missing, negative or out-of-range index gives no name instead of failing.
std::optional<std::string> listed(const name_list& list, const std::optional<int>& entry) {
  if (!entry || *entry < 0 || static_cast<std::size_t>(*entry) >= list.names.size()) {
    return std::nullopt;
  }
  return std::string{list.names[static_cast<std::size_t>(*entry)]};
}

bool repeats(const clause& c) { return c.repeats() || c.ending.has_value(); }

}  // namespace

std::string format_clock(int minutes) {
  // Wraps the value into one day, negatives included: -30 becomes 1410, written "23:30", and 1500
  // becomes "01:00".
  minutes = ((minutes % 1440) + 1440) % 1440;
  const int hour = minutes / 60;
  const int minute = minutes % 60;
  // The fill character leaves the colon in place at index 2.
  std::string out(5, ':');
  out[0] = static_cast<char>('0' + hour / 10);
  out[1] = static_cast<char>('0' + hour % 10);
  out[3] = static_cast<char>('0' + minute / 10);
  out[4] = static_cast<char>('0' + minute % 10);
  return out;
}

std::string recurrence_rule(const clause& c, civil_date today) {
  frequency freq = c.freq.value_or(frequency::weekly);
  std::uint8_t days = c.days;
  if (days != 0 && freq == frequency::daily) freq = frequency::weekly;
  if (freq == frequency::weekly && days == 0) {
    if (c.date) days = static_cast<std::uint8_t>(1u << weekday_index(*c.date));
    else if (c.start_date) days = static_cast<std::uint8_t>(1u << weekday_index(*c.start_date));
  }
  if (freq == frequency::monthly) days = 0;
  // A zero or negative interval is treated as 1.
  const int interval = c.interval > 1 ? c.interval : 1;

  std::string rule = "FREQ=";
  rule += freq == frequency::daily ? "DAILY" : freq == frequency::weekly ? "WEEKLY" : "MONTHLY";
  if (interval > 1) rule += ";INTERVAL=" + std::to_string(interval);
  if (days != 0) {
    rule += ";BYDAY=";
    bool first = true;
    for (int d = 0; d < 7; ++d) {
      if ((days & (1u << d)) == 0) continue;
      if (!first) rule += ',';
      first = false;
      rule += weekday_codes[static_cast<std::size_t>(d)];
    }
  }
  if (!c.ending) return rule;
  const series_ending& end = *c.ending;
  const auto write_until = [&rule](civil_date until) {
    // The fixed end-of-day time keeps the whole UNTIL day inside the series.
    rule += ";UNTIL=" + format_compact_date(until) + "T235959Z";
  };
  switch (end.kind) {
    case ending_kind::count: rule += ";COUNT=" + std::to_string(end.amount); break;
    case ending_kind::until: write_until(end.until); break;
    case ending_kind::weeks: {
      int per_week = 1;
      if (freq == frequency::daily) per_week = 7;
      else if (freq == frequency::weekly && days != 0) per_week = std::popcount(days);
      if (freq == frequency::monthly) {
        rule += ";COUNT=" + std::to_string(std::max(1, end.amount / 4 / interval));
      } else {
        // Rounds up after dividing by the interval: Monday and Wednesday every 2 weeks for 6 weeks
        // gives (2 × 6 + 1) / 2 = 6. A monthly rule counts about four weeks per month, so 10 weeks
        // gives 2.
        rule += ";COUNT=" + std::to_string((per_week * end.amount + interval - 1) / interval);
      }
      break;
    }
    case ending_kind::months:
      if (freq == frequency::monthly) {
        rule += ";COUNT=" + std::to_string(std::max(1, end.amount / interval));
      } else {
        write_until(add_days(add_months(today, end.amount), -1));
      }
      break;
  }
  return rule;
}

parsed_shift_draft write_draft(const clause& c, const name_index& names, civil_date today,
                               const std::string& notes) {
  parsed_shift_draft draft;
  draft.staff_name = listed(names.staff, c.staff);
  draft.location_name = listed(names.locations, c.location);
  draft.service_type_name = listed(names.services, c.service);
  if (c.start_minutes) draft.start_time = format_clock(*c.start_minutes);
  if (c.end_minutes) draft.end_time = format_clock(*c.end_minutes);
  std::string all_notes = notes;
  if (repeats(c)) {
    draft.rrule = recurrence_rule(c, today);
    // The series start goes first in the notes, joined with "; ", because the rule has no field
    // for it.
    if (!c.start_text.empty()) all_notes = all_notes.empty() ? c.start_text : c.start_text + "; " + all_notes;
  } else if (c.date) {
    draft.date = format_iso_date(*c.date);
  } else if (c.start_date) {
    draft.date = format_iso_date(*c.start_date);
  }
  if (!all_notes.empty()) draft.notes = std::move(all_notes);
  return draft;
}

}  // namespace ai_shift_parser::rules
