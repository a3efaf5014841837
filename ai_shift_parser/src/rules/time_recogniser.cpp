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
  bool qualified = false;  // "9ish", "9 sharp": a time whatever surrounds it
  bool continental = false;  // "7h", "19h30": a 24-hour time with "h" between hours and minutes
};

bool is_any_word(const token& t, std::initializer_list<std::string_view> words) {
  if (t.kind != token_kind::word) return false;
  for (const auto w : words) {
    if (t.same_text(w)) return true;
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
  // "7h", "19h30", "14h": the continental way, always on the 24-hour clock.
  // The "h" and the minutes must touch the hour ("8 h" is a length).
  if (t.minutes < 0 && k < n && tokens[k].is_word("h") && tokens[k].begin == t.end) {
    p.fixed = true;
    p.continental = true;
    ++k;
    if (k < n && tokens[k].kind == token_kind::number && tokens[k].begin == tokens[k - 1].end &&
        tokens[k].digits == 2 && tokens[k].minutes < 0 && !tokens[k].ordinal) {
      if (tokens[k].value > 59) return std::nullopt;
      if (p.hour == 0 && t.value == 24) return std::nullopt;  // "24h30"
      p.minute = tokens[k].value;
      ++k;
    }
    p.next = k;
    return p;
  }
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
  if (k < n && is_any_word(tokens[k], {"ish", "sharp"})) {
    p.qualified = true;
    ++k;
  }
  if (k < n && is_any_word(tokens[k], {"o'clock", "oclock"})) {
    ++k;
  } else if (k < n && (p.compact || t.minutes >= 0) && is_any_word(tokens[k], {"hours", "h"})) {
    ++k;  // "0900 hrs", "21:00h"
  }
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

// Words after a number or number pair that make it a quantity, not a time
// ("2-3 weeks", "for 6 services"); "week days" names days instead ("6-9 wk days").
bool quantity_follows(const std::vector<token>& tokens, std::size_t k) {
  if (k >= tokens.size()) return false;
  const token& t = tokens[k];
  if (t.is_word("week") && k + 1 < tokens.size() && is_any_word(tokens[k + 1], {"days", "day"})) {
    return false;
  }
  return is_any_word(t, {"weeks", "week", "days", "day", "months", "month", "shifts", "visits",
                         "hours", "hour", "hrs", "people", "staff", "times", "years", "mins",
                         "minutes", "occurrences", "sessions", "services"});
}

// A pair of plain numbers reads as a quantity ("2-3 weeks") only when it
// rises; "7-7 days" and "8-4 days" are day shifts.
bool rising_plain_pair(const time_point& first, const time_point& second,
                       const std::vector<token>& tokens, std::size_t first_token,
                       std::size_t second_token) {
  return !first.fixed && !second.fixed && tokens[first_token].minutes < 0 &&
         tokens[second_token].minutes < 0 && first.hour < second.hour;
}

bool is_weekday_word(const token& t) { return t.kind == token_kind::word && t.info.weekday >= 0; }

// Whether token k stops the search for day-part words around a time: the
// words of another clause or another time lie beyond it. A joint inside a
// list of weekdays ("bartender fri and sat 7-1") joins no clauses.
bool ends_neighbourhood(const std::vector<token>& tokens, std::size_t k) {
  const token& t = tokens[k];
  if (k > 0 && k + 1 < tokens.size() && is_weekday_word(tokens[k - 1]) &&
      is_weekday_word(tokens[k + 1]) && (t.is_word("and") || t.is_punct(","))) {
    return false;
  }
  if (t.kind == token_kind::number) return true;
  if (t.kind == token_kind::punct) {
    return !(t.is_punct("-") || t.is_punct("/") || t.is_punct("+") || t.is_punct("&") ||
             t.is_punct(":"));
  }
  return t.info.has(separator);
}

constexpr std::size_t day_part_reach = 8;  // tokens either side of the time

// "every day bar sun", "all week apart from Mon": the word takes days out of
// the set before it and says nothing of the time of day.
bool takes_days_out(const std::vector<token>& tokens, std::size_t k) {
  if (!tokens[k].info.has(excepting_after_set) || k == 0) return false;
  const token& before = tokens[k - 1];
  return before.info.weekday >= 0 || is_any_word(before, {"week", "day", "days", "weekdays",
                                                         "weekday", "weekends", "daily"});
}

struct day_part_hint {
  day_part part = day_part::none;
  bool by_service = false;  // named by a meal, service or trade ("bar", "barista")
};

// The day part named nearest to tokens [first, last): "mornings 9-6", "9-6
// close", "supper 4-9"; the word after the time wins a tie. A word of the time
// of day outweighs a meal or service anywhere in reach: "early doors bar 10-6"
// is the early shift at the bar.
day_part_hint nearby_day_part(const std::vector<token>& tokens, std::size_t first, std::size_t last) {
  struct found {
    day_part part = day_part::none;
    std::size_t distance = day_part_reach + 1;
  };
  // The nearest word of each kind on one side.
  struct side {
    found timing;
    found by_service;
    void see(const token& t, std::size_t d) {
      found& slot = t.info.part_by_service ? by_service : timing;
      if (slot.part == day_part::none) slot = {t.info.part, d};
    }
  };
  side before;
  for (std::size_t d = 1; d <= day_part_reach && d <= first; ++d) {
    const token& t = tokens[first - d];
    if (t.kind == token_kind::word && t.info.part != day_part::none && !takes_days_out(tokens, first - d)) {
      before.see(t, d);
    }
    if (ends_neighbourhood(tokens, first - d)) break;
  }
  side after;
  for (std::size_t d = 1; d <= day_part_reach && last + d - 1 < tokens.size(); ++d) {
    const token& t = tokens[last + d - 1];
    if (t.kind == token_kind::word && t.info.part != day_part::none &&
        !takes_days_out(tokens, last + d - 1)) {
      after.see(t, d);
    }
    if (ends_neighbourhood(tokens, last + d - 1)) break;
  }
  const auto nearer = [](const found& b, const found& a) {
    if (a.part == day_part::none) return b.part;
    if (b.part == day_part::none) return a.part;
    return a.distance <= b.distance ? a.part : b.part;
  };
  const day_part timing = nearer(before.timing, after.timing);
  if (timing != day_part::none) return {timing, false};
  const day_part service = nearer(before.by_service, after.by_service);
  return {service, service != day_part::none};
}

// The start hour (0-23) an unmarked hour 1-12 stands for in a day part.
int start_hour_in(day_part part, int hour) {
  switch (part) {
    case day_part::morning: return hour == 12 ? 12 : hour;
    case day_part::midday: return hour >= 10 ? hour : hour + 12;
    case day_part::evening: return hour == 12 ? 12 : hour + 12;
    case day_part::night: return hour == 12 ? 0 : hour + 12;
    case day_part::none: break;
  }
  return working_day_start_hour(hour);
}

constexpr int shortest_plausible_shift = 60;
constexpr int longest_plausible_shift = 14 * 60;

int shift_length(int start, int end) {
  return ((end - start) % minutes_per_day + minutes_per_day) % minutes_per_day;
}

// A meal, service or trade moves an unmarked hour only to where such work
// starts: a morning trade from 04:00 to before noon ("barista 5-11"), an
// evening one from 16:00 to before 22:00 ("bartender 7-1"); "bar 10-6" stays
// 10:00-18:00, "breakfast 1-5" 13:00-17:00.
bool plausible_start(const day_part_hint& hint, int start_minutes) {
  if (!hint.by_service) return true;
  switch (hint.part) {
    case day_part::morning: return start_minutes >= 4 * 60 && start_minutes < 12 * 60;
    case day_part::evening: return start_minutes >= 16 * 60 && start_minutes < 22 * 60;
    default: return true;
  }
}

// The start hour (0-23) of an unmarked hour with a nearby day part, or the
// working-day reading when the part does not fit it.
int hinted_start_hour(const day_part_hint& hint, int hour) {
  const int hinted = start_hour_in(hint.part, hour);
  return plausible_start(hint, hinted * 60) ? hinted : working_day_start_hour(hour);
}

bool is_hours_word(const token& t) { return is_any_word(t, {"hours", "h"}); }
bool is_minutes_word(const token& t) { return is_any_word(t, {"mins", "min", "minutes", "minute"}); }

// "and a half" at j; advances j.
bool read_and_a_half(const std::vector<token>& tokens, std::size_t& j) {
  if (j + 2 >= tokens.size() || !tokens[j].is_word("and") || !tokens[j + 1].is_word("a") ||
      !tokens[j + 2].is_word("half")) {
    return false;
  }
  j += 3;
  return true;
}

constexpr int longest_length_minutes = 24 * 60;

// A length in minutes; advances k: "5 hours", "an hour", "8h", "10-hour",
// "90 mins", "45 min", "1h30", "an hour and a half", "2 and a half hours",
// "1 hour and 30 mins", "half an hour".
std::optional<int> read_hours(const std::vector<token>& tokens, std::size_t& k) {
  const std::size_t n = tokens.size();
  std::size_t j = k;
  if (j >= n) return std::nullopt;
  if (j + 2 < n && tokens[j].is_word("half") && is_any_word(tokens[j + 1], {"a", "an"}) &&
      is_hours_word(tokens[j + 2])) {
    k = j + 3;
    return 30;
  }
  int amount = 0;
  const token& written = tokens[j];
  if (written.kind == token_kind::number && written.minutes < 0 && !written.ordinal &&
      written.digits <= 3) {
    amount = written.value;
  } else if (written.kind == token_kind::word && written.info.number >= 1) {
    amount = written.info.number;
  } else if (written.is_word("a") || written.is_word("an")) {
    amount = 1;
  } else {
    return std::nullopt;
  }
  ++j;
  const bool half_before = read_and_a_half(tokens, j);  // "2 and a half hours"
  if (j < n && tokens[j].is_punct("-")) ++j;           // "10-hour"
  if (j >= n) return std::nullopt;
  int length = 0;
  if (is_hours_word(tokens[j])) {
    if (amount < 1 || amount > 24) return std::nullopt;
    length = amount * 60 + (half_before ? 30 : 0);
    const token& unit = tokens[j];
    ++j;
    // "1h30": the minutes touch the "h".
    if (!half_before && unit.text == "h" && j < n && tokens[j].kind == token_kind::number &&
        tokens[j].begin == unit.end && tokens[j].digits == 2 && tokens[j].minutes < 0 &&
        !tokens[j].ordinal && tokens[j].value < 60) {
      length += tokens[j].value;
      ++j;
    } else if (!half_before && read_and_a_half(tokens, j)) {  // "an hour and a half"
      length += 30;
    } else if (!half_before && j + 2 < n && tokens[j].is_word("and") &&
               tokens[j + 1].kind == token_kind::number && tokens[j + 1].minutes < 0 &&
               !tokens[j + 1].ordinal && tokens[j + 1].value < 60 &&
               is_minutes_word(tokens[j + 2])) {  // "1 hour and 30 mins"
      length += tokens[j + 1].value;
      j += 3;
    }
  } else if (is_minutes_word(tokens[j]) && !half_before && written.kind == token_kind::number) {
    length = amount;
    ++j;
  } else {
    return std::nullopt;
  }
  if (length < 1 || length > longest_length_minutes) return std::nullopt;
  k = j;
  return length;
}

constexpr std::size_t words_between_length_and_start = 4;

// The length in minutes written shortly before token i, with only words
// between: "a 10 hour waking night starting 9pm", "6 hour deep clean from 10pm".
std::optional<int> length_before(const std::vector<token>& tokens, std::size_t i) {
  std::size_t words = 0;
  for (std::size_t h = i; h-- > 0;) {
    const token& t = tokens[h];
    if (is_hours_word(t) || is_minutes_word(t)) {
      // "half an hour", "10-hour", then "10 hour".
      for (const std::size_t back : {std::size_t{2}, std::size_t{1}}) {
        if (h < back) break;
        std::size_t k = h - back;
        if (const auto length = read_hours(tokens, k); length && k == h + 1) return length;
      }
      return std::nullopt;
    }
    const bool names_part_of_day = t.info.part != day_part::none;  // "night watch"
    if (t.kind != token_kind::word || t.info.has(separator) ||
        (t.info.has(time_word) && !names_part_of_day) ||
        ++words > words_between_length_and_start) {
      return std::nullopt;
    }
  }
  return std::nullopt;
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
  if (auto timed = recognise_duration_first(in, i)) return timed;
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
      if (quantity_follows(tokens, second->next) &&
          rising_plain_pair(*first, *second, tokens, j, k + 1)) {
        return std::nullopt;
      }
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
        m.half_guessed = true;
        const day_part_hint hint = nearby_day_part(tokens, i, second->next);
        if (hint.part != day_part::none) {
          const int hinted = minutes_of(start_hour_in(hint.part, first->hour), first->minute);
          const int hinted_end = closest_after(*second, hinted);
          const int length = shift_length(hinted, hinted_end);
          if (length >= shortest_plausible_shift && length <= longest_plausible_shift &&
              plausible_start(hint, hinted)) {
            start = hinted;
            end = hinted_end;
            m.half_guessed = false;
          }
        }
      }
      m.start_minutes = start;
      m.end_minutes = end;
      m.last = second->next;
      return m;
    }
  }
  if (between) return std::nullopt;
  // "for 8h", "a 10h shift": a length, not a time of day.
  if (first->continental &&
      ((j > 0 && is_any_word(tokens[j - 1], {"for", "a", "an"})) ||
       (k < n && is_any_word(tokens[k], {"shift", "shifts", "day", "night", "long"})))) {
    return std::nullopt;
  }
  const token& written = tokens[j];
  const bool clearly_time =
      (first->fixed && (!first->compact || first->next > j + 1)) || written.minutes >= 0 ||
      first->qualified;
  if (!clearly_time && !start_marker && !end_marker) return std::nullopt;
  if (quantity_follows(tokens, k)) return std::nullopt;
  const int hour = first->fixed ? first->hour
                                : hinted_start_hour(nearby_day_part(tokens, i, k), first->hour);
  if (end_marker) {
    m.end_minutes = minutes_of(hour, first->minute);
  } else {
    m.start_minutes = minutes_of(hour, first->minute);
    // "from 7am for 5 hours".
    std::size_t after = k;
    if (after < n && tokens[after].is_word("for")) {
      ++after;
      if (const auto length = read_hours(tokens, after)) {
        m.end_minutes = (*m.start_minutes + *length) % minutes_per_day;
        k = after;
      }
    }
    // "a 12 hour night watch starting 7pm": the length stood before the
    // words naming the shift, which other recognisers take.
    if (!m.end_minutes && start_marker) {
      if (const auto length = length_before(tokens, i)) {
        m.end_minutes = (*m.start_minutes + *length) % minutes_per_day;
      }
    }
  }
  m.last = k;
  return m;
}

std::optional<mention> recognise_duration_first(const scan_input& in, std::size_t i) {
  // "a 10 hour shift starting 8pm", "8 hours from 9am".
  const auto& tokens = in.tokens;
  const std::size_t n = tokens.size();
  std::size_t k = i;
  if (tokens[k].is_word("a") || tokens[k].is_word("an")) {
    if (k + 1 < n && (tokens[k + 1].kind == token_kind::number || tokens[k + 1].info.number >= 1)) ++k;
  }
  const auto length = read_hours(tokens, k);
  if (!length) return std::nullopt;
  while (k < n && is_any_word(tokens[k], {"shift", "shifts", "day", "night", "visit"})) ++k;
  if (k >= n || !is_any_word(tokens[k], {"starting", "start", "starts", "from", "at",
                                         "beginning"})) {
    return std::nullopt;
  }
  auto start = recognise_time(in, k);
  if (!start || !start->start_minutes || start->end_minutes) return std::nullopt;
  start->first = i;
  start->end_minutes = (*start->start_minutes + *length) % minutes_per_day;
  return start;
}

}  // namespace ai_shift_parser::rules
