// Recurrence rules of series: the RFC 5545 RRULE subset the service accepts,
// the series' first day, and the expansion of a rule into the calendar days of
// its occurrences. Days are local calendar days of the series' zone; a series'
// times of day are wall-clock times in that zone, so occurrences keep their
// local time across daylight-saving changes (see place_occurrence).
//
// Accepted rule text (the rule part only, no "RRULE:" prefix, parts in any
// order, case-insensitive): FREQ=DAILY|WEEKLY|MONTHLY (required); INTERVAL≥1;
// BYDAY of plain day codes MO…SU (no positions such as 1MO); BYMONTHDAY
// (1…31 or -31…-1, FREQ=MONTHLY only); COUNT≥1 or UNTIL (not both); WKST.
//
// UNTIL is read by its date part alone, as the last local calendar day of the
// series in its zone: "UNTIL=20260630T235959Z" keeps every occurrence on
// 30 June local time, whatever the zone's offset, and none on 1 July.
#pragma once

#include <date/date.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "time/clock.hpp"

namespace tandor {

// A rule the service refuses; what() is a sentence for a 400 reply that starts
// with "rrule".
class RuleError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class Frequency { daily, weekly, monthly };

struct RecurrenceRule {
  Frequency freq = Frequency::daily;
  int interval = 1;
  std::vector<unsigned> by_day;    // ISO weekdays: 1 Monday … 7 Sunday
  std::vector<int> by_month_day;   // 1…31, or -1 (last day) … -31
  std::optional<int> count;
  std::optional<date::local_days> until;  // last local day with occurrences
  std::optional<unsigned> week_start;     // ISO weekday
  std::string text;                       // the rule as stored (upper case, trimmed)
};

// Throws RuleError naming the first problem.
RecurrenceRule parse_rrule(std::string_view text);

// The series' first day (its anchor): the first day on or after `today` that the
// rule's day filters accept. Without BYDAY and BYMONTHDAY that is `today`
// itself, so FREQ=MONTHLY repeats today's day of the month (months without that
// day are skipped). Throws RuleError when no day within eleven years matches.
date::local_days first_day(const RecurrenceRule& rule, date::local_days today);

// The days of a rule's occurrences in order, from its anchor (which must match
// the rule; first_day gives one). COUNT counts from the anchor. Expanded by
// libical on floating (zone-less) dates.
class RecurrenceDays {
 public:
  RecurrenceDays(const RecurrenceRule& rule, date::local_days anchor);
  ~RecurrenceDays();
  RecurrenceDays(const RecurrenceDays&) = delete;
  RecurrenceDays& operator=(const RecurrenceDays&) = delete;

  // The next day, or nullopt once the rule has ended (COUNT or UNTIL).
  std::optional<date::local_days> next();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Minutes from an occurrence's start to its end: the same day when end_minute
// is after start_minute, else the next day (equal times make 24 hours).
int span_minutes(int start_minute, int end_minute);

// Minutes from start_minute to a time of day inside an occurrence that starts
// at start_minute: times before the start are read on the next day. An end
// (is_end) at the start time itself is read as 24 hours later.
int offset_in_span(int start_minute, int time_minute, bool is_end);

// The instant of `offset` minutes of wall-clock time after `start_minute` on
// `day`, in `zone` (a time skipped by a spring-forward change lands just after
// the gap; a repeated time takes its first occurrence).
EpochMs wall_offset_instant(const std::string& zone, date::local_days day, int start_minute,
                            int offset);

struct PlacedOccurrence {
  EpochMs start = 0;
  EpochMs end = 0;
};

// The instants of an occurrence on `day`. The end always falls after the start:
// should both ends land on the same instant (a whole occurrence inside a
// spring-forward gap), the end is the start plus the span's minutes.
PlacedOccurrence place_occurrence(const std::string& zone, date::local_days day, int start_minute,
                                  int end_minute);

// "2026-06-30" -> the day; nullopt when malformed.
std::optional<date::local_days> parse_local_date(std::string_view text);
std::string format_local_date(date::local_days day);

}  // namespace tandor
