#include "time_recogniser.hpp"

#include <array>
#include <string_view>

namespace ai_shift_parser::rules {

namespace {

constexpr int minutes_per_day = 24 * 60;

// A clock time as written: `fixed` when the writing leaves no doubt (am/pm,
// 24-hour form, noon); otherwise hour is 1-12 and either half may be meant.
struct time_point {
  int hour = 0;
  int minute = 0;
  bool fixed = false;
  bool compact = false;  // written as four digits ("0700"), a time only in context
  std::size_t next = 0;  // first token after the time
};

bool is_any_word(const token& t, std::initializer_list<std::string_view> words) {
  if (t.kind != token_kind::word) return false;
  for (const auto w : words) {
    if (t.text == w) return true;
  }
  return false;
}

// Day-part phrases after a time: "in the morning", "in the afternoon", "at night".
// Returns +1 for afternoon or evening, -1 for morning, 0 for none; advances k.
int read_day_part(const std::vector<token>& tokens, std::size_t& k) {
  const std::size_t n = tokens.size();
  if (k + 2 < n && tokens[k].is_word("in") && tokens[k + 1].is_word("the")) {
    const auto& part = tokens[k + 2];
    if (part.is_word("morning")) {
      k += 3;
      return -1;
    }
    if (part.is_word("afternoon") || part.is_word("evening")) {
      k += 3;
      return 1;
    }
  }
  if (k + 1 < n && tokens[k].is_word("at") && tokens[k + 1].is_word("night")) {
    k += 2;
    return 1;
  }
  return 0;
}

std::optional<time_point> read_time_point(const std::vector<token>& tokens, std::size_t j) {
  const std::size_t n = tokens.size();
  if (j >= n) return std::nullopt;
  const token& t = tokens[j];
  if (t.is_word("noon") || t.is_word("midday")) return time_point{12, 0, true, false, j + 1};
  if (t.is_word("midnight")) return time_point{0, 0, true, false, j + 1};
  if (t.kind != token_kind::number || t.ordinal) return std::nullopt;

  time_point p;
  if (t.digits == 4 && t.minutes < 0) {
    p.hour = t.value / 100;
    p.minute = t.value % 100;
    p.fixed = true;
    p.compact = true;
  } else if (t.digits <= 2) {
    p.hour = t.value;
    p.minute = t.minutes < 0 ? 0 : t.minutes;
    p.fixed = p.hour == 0 || p.hour >= 13 || (t.digits == 2 && t.text[0] == '0');
  } else {
    return std::nullopt;
  }
  if (p.minute > 59 || p.hour > 24 || (p.hour == 24 && p.minute != 0)) return std::nullopt;
  if (p.hour == 24) p.hour = 0;

  std::size_t k = j + 1;
  if (k < n && is_any_word(tokens[k], {"am", "a"})) {
    if (p.hour < 1 || p.hour > 12 || p.fixed) return std::nullopt;
    p.hour %= 12;
    p.fixed = true;
    ++k;
  } else if (k < n && is_any_word(tokens[k], {"pm", "p"})) {
    if (p.hour < 1 || p.hour > 12 || p.fixed) return std::nullopt;
    p.hour = p.hour % 12 + 12;
    p.fixed = true;
    ++k;
  } else if (k < n && tokens[k].is_word("noon") && p.hour == 12) {
    p.fixed = true;
    ++k;
  }
  if (k < n && is_any_word(tokens[k], {"o'clock", "oclock", "hrs", "h"})) ++k;
  if (!p.fixed) {
    const int part = read_day_part(tokens, k);
    if (part < 0) {
      p.hour %= 12;
      p.fixed = true;
    } else if (part > 0) {
      p.hour = p.hour % 12 + 12;
      p.fixed = true;
    }
  }
  p.next = k;
  return p;
}

int minutes_of(int hour, int minute) { return hour * 60 + minute; }

// Of the two readings of an unmarked hour, the one closest after `from`.
int closest_after(const time_point& p, int from) {
  const int am = minutes_of(p.hour % 12, p.minute);
  const int pm = am + 12 * 60;
  const auto gap = [from](int m) {
    const int d = ((m - from) % minutes_per_day + minutes_per_day) % minutes_per_day;
    return d == 0 ? minutes_per_day : d;
  };
  return gap(am) <= gap(pm) ? am : pm;
}

// Of the two readings of an unmarked hour, the one closest before `to`.
int closest_before(const time_point& p, int to) {
  const int am = minutes_of(p.hour % 12, p.minute);
  const int pm = am + 12 * 60;
  const auto gap = [to](int m) {
    const int d = ((to - m) % minutes_per_day + minutes_per_day) % minutes_per_day;
    return d == 0 ? minutes_per_day : d;
  };
  return gap(am) <= gap(pm) ? am : pm;
}

// Words after a number pair that make it a quantity, not a time ("2-3 weeks").
bool is_quantity_word(const token& t) {
  return is_any_word(t, {"weeks", "week", "days", "day", "months", "month", "shifts", "visits",
                         "hours", "hour", "hrs", "people", "staff", "times", "years", "mins",
                         "minutes", "occurrences", "sessions"});
}

bool is_range_connector(const token& t, bool after_between) {
  if (t.is_punct("-")) return true;
  if (after_between) return t.is_word("and");
  return is_any_word(t, {"to", "till", "til", "until", "thru", "through"});
}

}  // namespace

int working_day_start_hour(int hour) {
  if (hour >= 1 && hour <= 5) return hour + 12;
  return hour % 24;
}

std::optional<mention> recognise_time(const scan_input& in, std::size_t i) {
  const auto& tokens = in.tokens;
  const std::size_t n = tokens.size();
  std::size_t j = i;
  bool between = false;
  bool start_marker = false;
  bool end_marker = false;
  if (is_any_word(tokens[j], {"from", "at", "starting", "start", "starts", "beginning"}) ||
      tokens[j].is_punct("@")) {
    start_marker = true;
    ++j;
    if (j < n && (tokens[j].is_word("at") || tokens[j].is_punct("@"))) ++j;
  } else if (tokens[j].is_word("between")) {
    between = true;
    ++j;
  } else if (is_any_word(tokens[j], {"until", "till", "til", "finishing", "finish", "finishes",
                                     "ending", "ends"})) {
    end_marker = true;
    ++j;
    if (j < n && tokens[j].is_word("at")) ++j;
  }

  const auto first = read_time_point(tokens, j);
  if (!first) return std::nullopt;
  mention m;
  m.kind = mention_kind::time;
  m.first = i;

  std::size_t k = first->next;
  if (!end_marker && k + 1 < n && is_range_connector(tokens[k], between)) {
    if (const auto second = read_time_point(tokens, k + 1)) {
      if (second->next < n && is_quantity_word(tokens[second->next])) return std::nullopt;
      int start;
      int end;
      if (first->fixed && second->fixed) {
        start = minutes_of(first->hour, first->minute);
        end = minutes_of(second->hour, second->minute);
      } else if (first->fixed) {
        start = minutes_of(first->hour, first->minute);
        end = closest_after(*second, start);
      } else if (second->fixed) {
        end = minutes_of(second->hour, second->minute);
        start = closest_before(*first, end);
      } else {
        start = minutes_of(working_day_start_hour(first->hour), first->minute);
        end = closest_after(*second, start);
      }
      m.start_minutes = start;
      m.end_minutes = end;
      m.last = second->next;
      return m;
    }
  }
  if (between) return std::nullopt;
  const token& written = tokens[j];
  const bool clearly_time =
      (first->fixed && (!first->compact || first->next > j + 1)) || written.minutes >= 0;
  if (!clearly_time && !start_marker && !end_marker) return std::nullopt;
  if (k < n && is_quantity_word(tokens[k])) return std::nullopt;
  const int hour = first->fixed ? first->hour : working_day_start_hour(first->hour);
  if (end_marker) {
    m.end_minutes = minutes_of(hour, first->minute);
  } else {
    m.start_minutes = minutes_of(hour, first->minute);
  }
  m.last = k;
  return m;
}

}  // namespace ai_shift_parser::rules
