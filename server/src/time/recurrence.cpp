/*
 * Parses the accepted RRULE subset into a RecurrenceRule and expands rules into days. The parser
 * checks each part, then confirms that libical reads an equivalent rule. first_day applies the
 * BYDAY and BYMONTHDAY filters itself to pick an anchor. RecurrenceDays hands libical a rule
 * rebuilt by libical_text, starting at the anchor as a floating date, and applies UNTIL itself.
 * The other functions turn a day plus start and end minutes into instants in a zone through
 * wall_to_instant, and convert "yyyy-MM-dd" text to days and back.
 */
#include "time/recurrence.hpp"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>

#include "time/zoned.hpp"

namespace tandor {

namespace {

using namespace date;

// Indexed by ISO weekday minus one, so index 0 is MO (weekday 1) and index 6 is SU (weekday 7).
constexpr std::array<const char*, 7> kDayCodes = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
// The upper bounds parse_rrule enforces; they match the numbers in its refusal messages.
constexpr int kMaxInterval = 1000;
constexpr int kMaxCount = 10000;

// ASCII-only upper-casing; parse_rrule applies it before any match, which makes parts and values
// case-insensitive.
std::string upper(std::string_view s) {
  std::string out(s);
  for (auto& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Trims spaces and tabs only, not other whitespace.
std::string_view strip(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Keeps empty pieces: "A;;B" gives A, an empty piece and B, and an empty input gives one empty
// piece. The callers skip or refuse those pieces.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t from = 0;
  while (true) {
    const auto at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

// A whole decimal number (optional leading minus), nullopt otherwise.
std::optional<long long> whole_number(std::string_view s) {
  // Nine characters at most, so any accepted value also fits an int before the range checks run.
  if (s.empty() || s.size() > 9) return std::nullopt;
  long long v = 0;
  const auto* first = s.data();
  const auto* last = s.data() + s.size();
  // A leading plus is skipped here, because from_chars accepts a leading minus but not a plus.
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, v);
  // Refuses trailing characters such as "5x", and a lone sign.
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return v;
}

// Matches only exact upper-case codes, so callers upper-case the text first.
std::optional<unsigned> day_code(std::string_view s) {
  for (size_t i = 0; i < kDayCodes.size(); ++i) {
    if (s == kDayCodes[i]) return static_cast<unsigned>(i + 1);
  }
  return std::nullopt;
}

// "20260630", "20260630T235959" or "20260630T235959Z": the date part.
std::optional<local_days> until_day(std::string_view s) {
  auto digits = [](std::string_view d) {
    return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Only three lengths are allowed: a date, a date with a local time, and a date with a UTC "Z"
  // time.
  if (s.size() != 8 && s.size() != 15 && s.size() != 16) return std::nullopt;
  if (!digits(s.substr(0, 8))) return std::nullopt;
  if (s.size() > 8) {
    if (s[8] != 'T' || !digits(s.substr(9, 6))) return std::nullopt;
    if (s.size() == 16 && s[15] != 'Z') return std::nullopt;
    const int hh = (s[9] - '0') * 10 + (s[10] - '0');
    const int mm = (s[11] - '0') * 10 + (s[12] - '0');
    const int ss = (s[13] - '0') * 10 + (s[14] - '0');
    // The time is only validated; the result keeps the date alone. 60 seconds is allowed for a
    // leap second.
    if (hh > 23 || mm > 59 || ss > 60) return std::nullopt;
  }
  // stoi runs on eight already-checked digits, so it cannot throw here.
  const int y = std::stoi(std::string(s.substr(0, 4)));
  const unsigned m = static_cast<unsigned>(std::stoi(std::string(s.substr(4, 2))));
  const unsigned d = static_cast<unsigned>(std::stoi(std::string(s.substr(6, 2))));
  const year_month_day ymd{year{y}, month{m}, day{d}};
  // ok() rejects impossible days such as 20260230.
  if (!ymd.ok()) return std::nullopt;
  return local_days{ymd};
}

// Marked noreturn, so the code after a failed check needs no return statement.
[[noreturn]] void refuse(const std::string& sentence) { throw RuleError(sentence); }

// Applies the rule's day filters to one day; a filter that is empty accepts every day.
bool day_matches(const RecurrenceRule& rule, local_days d) {
  if (!rule.by_day.empty()) {
    const unsigned iso = weekday{d}.iso_encoding();
    if (std::find(rule.by_day.begin(), rule.by_day.end(), iso) == rule.by_day.end()) return false;
  }
  if (!rule.by_month_day.empty()) {
    const year_month_day ymd{d};
    const int dom = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const int last = static_cast<int>(static_cast<unsigned>((ymd.year() / ymd.month() / date::last).day()));
    const bool hit = std::any_of(rule.by_month_day.begin(), rule.by_month_day.end(), [&](int v) {
      // Negative values count back from the month's end. In a 30-day month, -1 is the 30th and -30
      // is the 1st, while -31 matches no day.
      return v > 0 ? v == dom : last + 1 + v == dom;
    });
    if (!hit) return false;
  }
  return true;
}

// The rule handed to libical: no UNTIL (applied here by local day), and a
// FREQ=MONTHLY without day filters pinned to the anchor's day of the month.
std::string libical_text(const RecurrenceRule& rule, local_days anchor) {
  std::string out = rule.freq == Frequency::daily    ? "FREQ=DAILY"
                    : rule.freq == Frequency::weekly ? "FREQ=WEEKLY"
                                                     : "FREQ=MONTHLY";
  // INTERVAL=1 is libical's default, so it is left out of the text.
  if (rule.interval != 1) out += ";INTERVAL=" + std::to_string(rule.interval);
  if (!rule.by_day.empty()) {
    out += ";BYDAY=";
    for (size_t i = 0; i < rule.by_day.size(); ++i) {
      if (i) out += ',';
      out += kDayCodes[rule.by_day[i] - 1];
    }
  }
  if (!rule.by_month_day.empty()) {
    out += ";BYMONTHDAY=";
    for (size_t i = 0; i < rule.by_month_day.size(); ++i) {
      if (i) out += ',';
      out += std::to_string(rule.by_month_day[i]);
    }
  } else if (rule.freq == Frequency::monthly && rule.by_day.empty()) {
    // Example: anchor 2026-01-31 gives BYMONTHDAY=31.
    out += ";BYMONTHDAY=" + std::to_string(static_cast<unsigned>(year_month_day{anchor}.day()));
  }
  // libical counts COUNT from the start date the iterator is given, which is the anchor.
  if (rule.count) out += ";COUNT=" + std::to_string(*rule.count);
  if (rule.week_start) out += ";WKST=" + std::string(kDayCodes[*rule.week_start - 1]);
  return out;
}

}  // namespace

RecurrenceRule parse_rrule(std::string_view raw) {
  // Trimmed and upper-cased before any check. The same text is stored in rule.text and used for
  // every comparison below.
  const std::string text = upper(strip(raw));
  if (text.empty()) refuse("rrule must not be empty.");
  if (text.size() > 500) refuse("rrule is too long.");
  // rfind at position 0 works as a prefix test.
  if (text.rfind("RRULE:", 0) == 0) refuse("rrule must be the rule alone, without \"RRULE:\".");

  RecurrenceRule rule;
  rule.text = text;
  std::map<std::string, std::string_view> parts;
  // The map's values are views into `text`, which lives until the function returns.
  for (auto part : split(text, ';')) {
    part = strip(part);
    if (part.empty()) continue;  // tolerate a trailing ';'
    const auto eq = part.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      refuse("rrule must be parts like FREQ=WEEKLY separated by \";\".");
    }
    const std::string key(strip(part.substr(0, eq)));
    // A key named twice is refused, so no value is silently overwritten.
    if (parts.count(key)) refuse("rrule names " + key + " more than once.");
    parts[key] = strip(part.substr(eq + 1));
  }
  // All keys are checked before any value is read. An unsupported or unknown part is therefore
  // reported first, and std::map visits the keys in alphabetical order.
  for (const auto& [key, value] : parts) {
    if (key == "BYHOUR" || key == "BYMINUTE" || key == "BYSECOND" || key == "BYSETPOS" ||
        key == "BYYEARDAY" || key == "BYWEEKNO" || key == "BYMONTH" || key == "RSCALE" ||
        key == "SKIP") {
      refuse("rrule " + key + " is not supported.");
    }
    if (key != "FREQ" && key != "INTERVAL" && key != "BYDAY" && key != "BYMONTHDAY" &&
        key != "COUNT" && key != "UNTIL" && key != "WKST") {
      refuse("rrule has an unknown part \"" + key + "\".");
    }
  }

  const auto freq = parts.find("FREQ");
  if (freq == parts.end()) refuse("rrule must start with FREQ (DAILY, WEEKLY or MONTHLY).");
  if (freq->second == "DAILY") {
    rule.freq = Frequency::daily;
  } else if (freq->second == "WEEKLY") {
    rule.freq = Frequency::weekly;
  } else if (freq->second == "MONTHLY") {
    rule.freq = Frequency::monthly;
  } else {
    refuse("rrule FREQ must be DAILY, WEEKLY or MONTHLY.");
  }

  if (auto it = parts.find("INTERVAL"); it != parts.end()) {
    const auto v = whole_number(it->second);
    // whole_number allows a sign, so the range check is what refuses 0 and negative values.
    if (!v || *v < 1 || *v > kMaxInterval) refuse("rrule INTERVAL must be a whole number from 1 to 1000.");
    rule.interval = static_cast<int>(*v);
  }

  if (auto it = parts.find("BYDAY"); it != parts.end()) {
    if (it->second.empty()) refuse("rrule BYDAY must name at least one day (MO, TU, WE, TH, FR, SA or SU).");
    for (auto code : split(it->second, ',')) {
      code = strip(code);
      const auto d = day_code(code);
      if (!d) {
        // A code starting with a sign or digit, such as 1MO or -1FR, counts as a positioned day
        // and gets its own message.
        const bool positioned = !code.empty() && (code[0] == '+' || code[0] == '-' || (code[0] >= '0' && code[0] <= '9'));
        refuse(positioned ? "rrule BYDAY takes plain day codes (MO … SU), without positions such as " +
                                std::string(code) + "."
                          : "rrule BYDAY has an unknown day \"" + std::string(code) + "\".");
      }
      // Repeated days are dropped and the first order given is kept: MO,TU,MO gives [1, 2].
      if (std::find(rule.by_day.begin(), rule.by_day.end(), *d) == rule.by_day.end()) {
        rule.by_day.push_back(*d);
      }
    }
  }

  if (auto it = parts.find("BYMONTHDAY"); it != parts.end()) {
    if (rule.freq != Frequency::monthly) refuse("rrule BYMONTHDAY works only with FREQ=MONTHLY.");
    if (it->second.empty()) refuse("rrule BYMONTHDAY must name at least one day of the month.");
    for (auto v : split(it->second, ',')) {
      const auto n = whole_number(strip(v));
      if (!n || *n == 0 || *n < -31 || *n > 31) {
        refuse("rrule BYMONTHDAY days must be from 1 to 31 (or -1 to -31 counting from the month's end).");
      }
      if (std::find(rule.by_month_day.begin(), rule.by_month_day.end(), *n) == rule.by_month_day.end()) {
        rule.by_month_day.push_back(static_cast<int>(*n));
      }
    }
  }

  const auto count = parts.find("COUNT");
  const auto until = parts.find("UNTIL");
  if (count != parts.end() && until != parts.end()) refuse("rrule may have COUNT or UNTIL, not both.");
  if (count != parts.end()) {
    const auto v = whole_number(count->second);
    if (!v || *v < 1 || *v > kMaxCount) refuse("rrule COUNT must be a whole number from 1 to 10000.");
    rule.count = static_cast<int>(*v);
  }
  if (until != parts.end()) {
    // Only the date part is kept; it is later compared with each expanded day.
    rule.until = until_day(until->second);
    if (!rule.until) refuse("rrule UNTIL must be a date such as 20260630 or 20260630T235959Z.");
  }
  if (auto it = parts.find("WKST"); it != parts.end()) {
    // WKST only reaches libical; day_matches and first_day do not use it.
    rule.week_start = day_code(it->second);
    if (!rule.week_start) refuse("rrule WKST must be a day code (MO … SU).");
  }

  // libical must agree with what was accepted here.
  const auto check = libical_text(rule, local_days{year{2026} / 1 / 1});
  icalerror_clear_errno();
  const auto parsed = icalrecurrencetype_from_string(check.c_str());
  // libical reports a string it cannot read by returning ICAL_NO_RECURRENCE as the frequency.
  if (parsed.freq == ICAL_NO_RECURRENCE) refuse("rrule could not be read.");
  return rule;
}

date::local_days first_day(const RecurrenceRule& rule, date::local_days today) {
  // Eleven years cover every combination of a weekday with a day of the month.
  for (int i = 0; i < 366 * 11; ++i) {
    // Starts from today itself. Example: BYDAY=MO from Wednesday 2026-01-07 returns 2026-01-12.
    const auto d = today + days{i};
    if (day_matches(rule, d)) return d;
  }
  throw RuleError("rrule matches no day.");
}

// Owns the libical iterator and frees it on destruction. RecurrenceDays cannot be copied, so the
// iterator is freed once.
struct RecurrenceDays::Impl {
  icalrecur_iterator* it = nullptr;
  std::optional<local_days> until;
  // Once set, next() returns nullopt without calling the iterator again.
  bool ended = false;
  ~Impl() {
    if (it) icalrecur_iterator_free(it);
  }
};

RecurrenceDays::RecurrenceDays(const RecurrenceRule& rule, date::local_days anchor)
    : impl_(std::make_unique<Impl>()) {
  impl_->until = rule.until;
  // The same anchor sets both the BYMONTHDAY pin and the start date, so a monthly rule without
  // filters repeats the anchor's day of the month.
  const auto text = libical_text(rule, anchor);
  const auto recur = icalrecurrencetype_from_string(text.c_str());
  const year_month_day ymd{anchor};
  icaltimetype start = icaltime_null_time();
  start.year = static_cast<int>(ymd.year());
  start.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  start.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  start.is_date = 1;  // floating: calendar arithmetic only, no zone
  impl_->it = icalrecur_iterator_new(recur, start);
  // A failed iterator is reported as a RuleError, just like a refused rule.
  if (!impl_->it) throw RuleError("rrule could not be expanded.");
}

RecurrenceDays::~RecurrenceDays() = default;

std::optional<date::local_days> RecurrenceDays::next() {
  if (impl_->ended) return std::nullopt;
  const auto t = icalrecur_iterator_next(impl_->it);
  if (icaltime_is_null_time(t)) {
    impl_->ended = true;
    return std::nullopt;
  }
  const local_days d{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}};
  // A day after UNTIL ends the series, while the UNTIL day itself still yields an occurrence.
  if (impl_->until && d > *impl_->until) {
    impl_->ended = true;
    return std::nullopt;
  }
  return d;
}

int span_minutes(int start_minute, int end_minute) {
  // Examples: 540 to 1020 gives 480. 1320 to 360 crosses midnight and also gives 480. 600 to 600
  // gives 1440.
  return end_minute > start_minute ? end_minute - start_minute : end_minute - start_minute + 1440;
}

int offset_in_span(int start_minute, int time_minute, bool is_end) {
  int off = time_minute - start_minute;
  // Example: start 1320 and time 60 give -1260 + 1440 = 180. An end at 1320 gives 1440.
  if (off < 0 || (is_end && off == 0)) off += 1440;
  return off;
}

EpochMs wall_offset_instant(const std::string& zone, date::local_days day, int start_minute, int offset) {
  // Offsets past midnight roll into later days: start 1320 plus offset 180 is 1500, which is
  // minute 60 of the next day.
  const int total = start_minute + offset;
  return wall_to_instant(zone, day + days{total / 1440}, total % 1440);
}

PlacedOccurrence place_occurrence(const std::string& zone, date::local_days day, int start_minute,
                                  int end_minute) {
  const int span = span_minutes(start_minute, end_minute);
  PlacedOccurrence p;
  // Each end is converted from wall time on its own, so across a daylight-saving change the
  // elapsed time can differ from the span's minutes.
  p.start = wall_offset_instant(zone, day, start_minute, 0);
  p.end = wall_offset_instant(zone, day, start_minute, span);
  if (p.end <= p.start) p.end = p.start + static_cast<EpochMs>(span) * 60'000;
  return p;
}

std::optional<date::local_days> parse_local_date(std::string_view text) {
  // After checking the dashes, until_day does the digit and calendar checks on the compact form:
  // "2026-06-30" becomes "20260630".
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  std::string compact = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) +
                        std::string(text.substr(8, 2));
  return until_day(compact);
}

std::string format_local_date(date::local_days day) {
  const year_month_day ymd{day};
  char buf[16];
  // Zero-padded fields give the fixed "yyyy-MM-dd" form, so the text sorts like the dates.
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buf;
}

}  // namespace tandor
