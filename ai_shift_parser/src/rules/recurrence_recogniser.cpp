#include "recurrence_recogniser.hpp"

#include <string_view>

#include "date_recogniser.hpp"

namespace ai_shift_parser::rules {

namespace {

constexpr int max_count = 1000;
constexpr std::uint8_t weekdays_mask = 0x1F;  // Monday to Friday
constexpr std::uint8_t weekend_mask = 0x60;   // Saturday and Sunday

bool is_any_word(const token& t, std::initializer_list<std::string_view> words) {
  if (t.kind != token_kind::word) return false;
  for (const auto w : words) {
    if (t.same_text(w)) return true;
  }
  return false;
}

bool is_weekday(const token& t) { return t.kind == token_kind::word && t.info.weekday >= 0; }

std::uint8_t bit(int weekday) { return static_cast<std::uint8_t>(1u << weekday); }

// "other", "second", "alternate", "2nd", "3rd", "2", "three" after every/each;
// advances k and returns the interval (1 when nothing is there).
int read_interval(const std::vector<token>& t, std::size_t& k) {
  if (k >= t.size()) return 1;
  if (is_any_word(t[k], {"other", "second", "alternate"})) {
    ++k;
    return 2;
  }
  if (t[k].is_word("third")) {
    ++k;
    return 3;
  }
  if (t[k].kind == token_kind::number && t[k].minutes < 0 && t[k].digits <= 2 && t[k].value >= 2) {
    ++k;
    return t[k - 1].value;
  }
  if (t[k].kind == token_kind::word && t[k].info.number >= 2) {
    ++k;
    return t[k - 1].info.number;
  }
  return 1;
}

// A count: digits, a number word, or "a"/"an" for one.
std::optional<int> read_count(const token& t) {
  if (t.kind == token_kind::number && t.minutes < 0 && !t.ordinal && t.digits <= 4) {
    if (t.value < 1 || t.value > max_count) return std::nullopt;
    return t.value;
  }
  if (t.kind == token_kind::word && t.info.number >= 1) return t.info.number;
  if (t.is_word("a") || t.is_word("an") || t.is_word("one")) return 1;
  return std::nullopt;
}

// A noun counting the shifts of a series ("cleans", "lessons", "patrols"):
// a unit word of the vocabulary. Plurals of service names are not all units:
// "for 3 lifeguards" counts people.
bool is_series_unit(const token& t) {
  return t.kind == token_kind::word && t.info.has(series_unit);
}

// An amount of a series at token k: "6 visits", "ten sessions", "4 more
// shifts", "x8 visits" (the "x" touching the number). Returns the count and
// the token after the unit.
struct series_amount {
  int count = 0;
  std::size_t next = 0;
};

std::optional<series_amount> read_series_amount(const scan_input& in, std::size_t k) {
  const auto& t = in.tokens;
  const std::size_t n = t.size();
  if (k >= n) return std::nullopt;
  if (t[k].is_word("x") && k + 1 < n && t[k + 1].kind == token_kind::number &&
      t[k + 1].begin == t[k].end) {
    ++k;
  }
  const auto count = read_count(t[k]);
  if (!count) return std::nullopt;
  ++k;
  if (k < n && is_any_word(t[k], {"more", "further", "extra"})) ++k;
  if (k >= n || !is_series_unit(t[k])) return std::nullopt;
  return series_amount{*count, k + 1};
}

// "tue", "thurs": a weekday written short (every full name has six letters or more).
bool abbreviated(const token& t) { return t.text.size() <= 5; }

// "sat n sun" is "sat and sun" the way it is typed.
bool is_list_joint(const token& t) {
  return t.is_punct(",") || t.is_punct("/") || t.is_punct("&") || t.is_word("and") ||
         t.is_word("or") || t.is_punct("+") || t.is_word("n");
}

// "the end of the month", "end of month", "the rest of this month" at token k:
// the token after it, or 0.
std::size_t month_end_words(const std::vector<token>& t, std::size_t k) {
  const std::size_t n = t.size();
  if (k < n && t[k].is_word("the")) ++k;
  if (k + 2 >= n || !is_any_word(t[k], {"end", "rest"}) || !t[k + 1].is_word("of")) return 0;
  k += 2;
  if (k < n && is_any_word(t[k], {"the", "this"})) ++k;
  return k < n && t[k].is_word("month") ? k + 1 : 0;
}

civil_date last_day_of_month(civil_date day) {
  return civil_date{std::chrono::year_month_day_last{day.year(),
                                                     std::chrono::month_day_last{day.month()}}};
}

// "every sat … for the next 8 saturdays": whether the clause before token i
// already names the weekday, so the plural only counts.
bool weekday_named_before(const std::vector<token>& t, std::size_t i, int weekday) {
  for (std::size_t k = i; k-- > 0;) {
    if (t[k].is_punct(",") || t[k].is_punct(";")) return false;
    if (t[k].kind == token_kind::word && t[k].info.weekday == weekday) return true;
  }
  return false;
}

// "wkdays 7-3 x10", "every sat 9-12 5 in total": a bare amount counts a
// series only when the clause before it already repeats (elsewhere "x2" may
// be two people).
bool series_named_before(const std::vector<token>& t, std::size_t i) {
  for (std::size_t k = i; k-- > 0;) {
    if (t[k].is_punct(",") || t[k].is_punct(";")) return false;
    if (t[k].kind != token_kind::word) continue;
    if (t[k].info.weekday_plural || t[k].info.has(repeating) ||
        is_any_word(t[k], {"every", "each", "daily", "nightly", "weekly", "fortnightly",
                           "monthly", "weekdays", "weekday", "weekends", "weekend"})) {
      return true;
    }
  }
  return false;
}

// "5 in total", "10 sessions in all": an amount said to be the whole series.
bool in_total_at(const std::vector<token>& t, std::size_t k) {
  return k + 1 < t.size() && t[k].is_word("in") && is_any_word(t[k + 1], {"total", "all"});
}

bool is_range_joint(const token& t) {
  return t.is_punct("-") || is_any_word(t, {"to", "through", "thru", "till", "til", "until"});
}

// "tues and thurs 9-12 starting Monday week", "mon and wed 5-9 every week": a
// series start or a weekly frequency later in the clause makes a list of
// singular weekdays repeat.
bool series_follows(const std::vector<token>& t, std::size_t from) {
  for (std::size_t k = from; k < t.size(); ++k) {
    if (t[k].info.has(separator) && t[k].kind == token_kind::punct && !t[k].is_punct("+")) {
      return false;
    }
    if (is_any_word(t[k], {"starting", "commencing", "beginning", "ongoing", "weekly",
                           "fortnightly"})) {
      return true;
    }
    if (is_any_word(t[k], {"every", "each"}) && k + 1 < t.size() &&
        is_any_word(t[k + 1], {"week", "fortnight"})) {
      return true;
    }
  }
  return false;
}

// "mon wed 9-1 for 6 visits": an amount of the series later in the clause
// makes a list of several singular weekdays repeat. (A single weekday with an
// amount stays one date; the ending reaches it as a one-off day.)
bool series_amount_follows(const scan_input& in, std::size_t from) {
  const auto& t = in.tokens;
  for (std::size_t k = from; k + 1 < t.size(); ++k) {
    if (t[k].info.has(separator) && t[k].kind == token_kind::punct && !t[k].is_punct("+")) {
      return false;
    }
    if (t[k].is_word("x") && read_series_amount(in, k)) return true;
    if (!t[k].is_word("for")) continue;
    std::size_t j = k + 1;
    if (j < t.size() && is_any_word(t[j], {"another", "further", "the"})) ++j;
    if (j < t.size() && t[j].is_word("next")) ++j;
    if (read_series_amount(in, j)) return true;
    if (month_end_words(t, j) != 0) return true;  // "fri+sat 5-11 for the rest of the month"
    // "for 6 weeks", "mon & wed 10pm-6am for 8 nights"
    if (j + 1 < t.size() && read_count(t[j]) &&
        is_any_word(t[j + 1], {"weeks", "month", "months", "fortnight", "nights", "days",
                               "weekends"})) {
      return true;
    }
  }
  return false;
}

// "fri+sat 7-1 until 28 Feb", "mon n wed 6-8pm through 31 Mar": an end date
// later in the clause makes a list of several singular weekdays one series.
bool series_end_follows(const scan_input& in, std::size_t from) {
  const auto& t = in.tokens;
  for (std::size_t k = from; k + 1 < t.size(); ++k) {
    if (t[k].info.has(separator) && t[k].kind == token_kind::punct && !t[k].is_punct("+")) {
      return false;
    }
    if (!is_any_word(t[k], {"until", "till", "til", "through", "thru"})) continue;
    std::size_t j = k + 1;
    if (j < t.size() && t[j].is_word("the") && j + 1 < t.size() && t[j + 1].is_word("end")) {
      return true;
    }
    if (read_date_expression(in, j)) return true;
  }
  return false;
}

// "week days", "wk day": the working week written as two words.
bool is_week_days(const std::vector<token>& t, std::size_t k) {
  return k + 1 < t.size() && t[k].is_word("week") && is_any_word(t[k + 1], {"days", "day"});
}

// Whether a weekday that is also an everyday word ("sat", "sun", "mon") reads
// as a day where it stands: after a time or another day ("4-9 supper sat",
// "9pm sat"), or closing a clause after a name or place ("…, Marta mon",
// "Harbour Yard sun", "Oak Lodge sat for Tom") but not after a word like "the"
// or "she".
bool ambiguous_weekday_placed(const std::vector<token>& t, std::size_t k) {
  if (k == 0) return false;
  const token& before = t[k - 1];
  if (before.kind == token_kind::number || before.info.has(time_word) ||
      before.info.part != day_part::none) {
    return true;
  }
  const bool closes_clause = k + 1 >= t.size() || t[k + 1].is_punct(",") ||
                             t[k + 1].is_punct(".") || t[k + 1].is_punct(";") ||
                             t[k + 1].is_word("at") || t[k + 1].is_punct("@") ||
                             t[k + 1].is_word("for") || t[k + 1].is_word("ditto") ||
                             (k + 2 < t.size() && t[k + 1].is_word("as") &&
                              t[k + 2].is_word("above"));  // "Tariq sun as above"
  // A noun of the work ("home visit sat", "cleaning shift sun") is reserved but
  // no article: the day after it closes the booking.
  return closes_clause && before.kind == token_kind::word &&
         (!before.info.has(reserved) || before.info.has(series_unit)) &&
         !before.info.has(pronoun) && !before.info.has(remark) && !before.info.has(question);
}

// A weekday list after a set, taking days out of it: "all week but Sunday",
// "weekdays except Wed", "every day except Sat and Sun", "every day bar sun",
// "all week apart from Mon", "weekdays not Thu". Extends m.
void take_out_exceptions(const std::vector<token>& t, mention& m) {
  const std::size_t n = t.size();
  std::size_t k = m.last;
  if (k < n && t[k].is_punct(",")) ++k;
  if (k >= n || !(t[k].kind == token_kind::word &&
                  (t[k].info.has(excepting) || t[k].info.has(excepting_after_set)))) {
    return;
  }
  ++k;
  if (k < n && t[k].kind == token_kind::word && t[k].info.has(excepting)) ++k;  // "but not"
  if (k < n && is_any_word(t[k], {"for", "on", "from"})) ++k;
  std::uint8_t removed = 0;
  std::size_t last = 0;
  while (k < n && is_weekday(t[k])) {
    removed |= bit(t[k].info.weekday);
    last = k + 1;
    ++k;
    if (k + 1 < n && is_list_joint(t[k]) && is_weekday(t[k + 1])) ++k;
  }
  if (removed == 0 || (m.days & ~removed) == 0) return;
  m.days = static_cast<std::uint8_t>(m.days & ~removed);
  m.last = last;
}

// "all week", "every day", "daily", "7 days": every weekday, when a list of
// exceptions follows (alone, "every day" and "daily" are frequencies).
std::optional<mention> read_whole_week(const std::vector<token>& t, std::size_t i) {
  const std::size_t n = t.size();
  std::size_t k = i;
  bool needs_exception = true;
  if (k + 1 < n && t[k].is_word("all") && t[k + 1].is_word("week")) {
    k += 2;
    needs_exception = false;
    if (k < n && t[k].is_word("long")) ++k;
  } else if (k + 1 < n && is_any_word(t[k], {"every", "each"}) && t[k + 1].is_word("day")) {
    k += 2;
  } else if (t[k].is_word("daily")) {
    k += 1;
  } else if (k + 1 < n && t[k].kind == token_kind::number && t[k].value == 7 && t[k].minutes < 0 &&
             t[k + 1].is_word("days")) {
    k += 2;
  } else {
    return std::nullopt;
  }
  mention m;
  m.kind = mention_kind::days;
  m.first = i;
  m.last = k;
  m.recurring = true;
  m.days = all_weekdays_mask;
  const std::uint8_t before = m.days;
  take_out_exceptions(t, m);
  if (needs_exception && m.days == before) return std::nullopt;
  return m;
}

}  // namespace

std::optional<mention> recognise_days(const scan_input& in, std::size_t i) {
  const auto& t = in.tokens;
  const std::size_t n = t.size();
  if (auto whole = read_whole_week(t, i)) return whole;
  std::size_t k = i;
  bool every = false;
  bool on = false;
  int interval = 1;
  if (is_any_word(t[k], {"every", "each"})) {
    every = true;
    ++k;
    interval = read_interval(t, k);
  } else if (t[k].is_word("alternate")) {
    every = true;
    interval = 2;
    ++k;
  } else if (is_any_word(t[k], {"on", "from"})) {
    on = true;
    ++k;
  }
  if (k >= n || t[k].kind != token_kind::word) return std::nullopt;

  mention m;
  m.kind = mention_kind::days;
  m.first = i;
  m.interval = interval;
  m.recurring = true;

  // Collective words.
  if (is_any_word(t[k], {"weekdays", "weekday", "workdays", "weekday's"}) || is_week_days(t, k)) {
    m.days = weekdays_mask;
    m.last = k + (t[k].is_word("week") ? 2 : 1);
    take_out_exceptions(t, m);
    return m;
  }
  if (t[k].is_word("weekends") || (t[k].is_word("weekend") && every)) {
    m.days = weekend_mask;
    m.last = k + 1;
    return m;
  }
  // "w/e": the weekend written short, its three characters touching.
  if (k + 2 < n && t[k].is_word("w") && t[k + 1].is_punct("/") && t[k + 2].is_word("e") &&
      t[k + 1].begin == t[k].end && t[k + 2].begin == t[k + 1].end) {
    m.days = weekend_mask;
    m.last = k + 3;
    return m;
  }
  // "wk ends", "week ends": the weekends written as two words.
  if (k + 1 < n && t[k].is_word("week") && t[k + 1].is_word("ends")) {
    m.days = weekend_mask;
    m.last = k + 2;
    return m;
  }
  if (!is_weekday(t[k])) return std::nullopt;
  // "sat+sun": the second of a list of weekdays has its context.
  const bool listed_after_weekday = k >= 2 && is_list_joint(t[k - 1]) && is_weekday(t[k - 2]);
  // "sat 8-8", "sun night", "mon wed fri", "wed from 10", "sun 7h": a time
  // or day beside it.
  const bool beside_when =
      (k + 1 < n && (t[k + 1].kind == token_kind::number || is_weekday(t[k + 1]) ||
                     t[k + 1].info.part != day_part::none ||
                     is_any_word(t[k + 1], {"from", "till", "til", "until", "between", "noon",
                                            "midday", "starting", "all"}))) ||
      (k >= 1 && (is_weekday(t[k - 1]) || t[k - 1].is_word("for")));
  const bool context = every || on || t[k].capitalised || listed_after_weekday || beside_when ||
                       ambiguous_weekday_placed(t, k);

  // A range: "Mon–Fri", "Monday to Friday", wrapping past Sunday if needed.
  if (k + 2 < n && is_range_joint(t[k + 1]) && is_weekday(t[k + 2])) {
    const int from = t[k].info.weekday;
    const int to = t[k + 2].info.weekday;
    for (int d = from;; d = (d + 1) % 7) {
      m.days |= bit(d);
      if (d == to) break;
    }
    m.last = k + 3;
    take_out_exceptions(t, m);
    return m;
  }

  // A list: "Tuesdays and Thursdays", "Tue/Thu", "Mon, Wed and Fri".
  bool plural = t[k].info.weekday_plural;
  bool slash = false;
  bool side_by_side = false;  // "tue thu": short names with no joint, the way a rota is written
  int count = 1;
  m.days = bit(t[k].info.weekday);
  std::size_t last = k + 1;
  std::size_t j = k + 1;
  while (j < n) {
    std::size_t next = j;
    if (t[next].is_punct(",") && next + 1 < n && t[next + 1].is_word("and")) ++next;
    bool is_slash = false;
    const bool joined = !is_weekday(t[next]);
    if (joined) {  // "mon wed fri" needs no joint
      if (!is_list_joint(t[next])) break;
      is_slash = t[next].is_punct("/");
      ++next;
    }
    if (next >= n || !is_weekday(t[next])) break;
    // Only abbreviations read as a rota: "Monday Wednesday" may be two days.
    side_by_side = side_by_side || (!joined && abbreviated(t[j - 1]) && abbreviated(t[next]));
    slash = slash || is_slash;
    plural = plural || t[next].info.weekday_plural;
    m.days |= bit(t[next].info.weekday);
    ++count;
    last = next + 1;
    j = next + 1;
  }
  if (t[k].info.weekday_ambiguous && !context && count == 1) return std::nullopt;
  // "in the sun 9-5", "she sat": after an article or a pronoun the word is
  // the everyday one, whatever follows.
  if (t[k].info.weekday_ambiguous && !t[k].capitalised && k == i && k >= 1 &&
      (t[k - 1].is_word("the") || t[k - 1].is_word("a") || t[k - 1].info.has(pronoun))) {
    return std::nullopt;
  }

  // "tues morns", "sat+sun nights", "eves mon and wed": a plural day part
  // beside the list says it repeats.
  // Before one weekday the plural names the kind of shift, one date: "lates
  // wed 3-11", "earlies thu 6-2".
  const bool repeating_part = (last < n && t[last].info.has(repeating)) ||
                              (count >= 2 && i > 0 && t[i - 1].info.has(repeating));
  if (every || plural || slash || side_by_side || count >= 3 || repeating_part ||
      series_follows(t, last) ||
      (count >= 2 && (series_amount_follows(in, last) || series_end_follows(in, last)))) {
    m.last = last;
    return m;
  }
  // A singular weekday is one date; a following "and Wednesday" is another.
  m.kind = mention_kind::date;
  m.recurring = false;
  m.date = next_weekday(in.today, t[k].info.weekday);
  m.days = 0;
  m.last = k + 1;
  return m;
}

std::optional<mention> recognise_frequency(const scan_input& in, std::size_t i) {
  const auto& t = in.tokens;
  const std::size_t n = t.size();
  mention m;
  m.kind = mention_kind::frequency;
  m.first = i;
  m.last = i + 1;
  const token& w = t[i];
  if (w.is_word("daily") || w.is_word("nightly")) {
    m.freq = frequency::daily;
    return m;
  }
  if (w.is_word("weekly")) {
    m.freq = frequency::weekly;
    return m;
  }
  if (w.is_word("fortnightly") || w.is_word("biweekly")) {
    m.freq = frequency::weekly;
    m.interval = 2;
    return m;
  }
  if (w.is_word("bi") && i + 2 < n && t[i + 1].is_punct("-") && t[i + 2].is_word("weekly")) {
    m.freq = frequency::weekly;
    m.interval = 2;
    m.last = i + 3;
    return m;
  }
  if (w.is_word("monthly")) {
    m.freq = frequency::monthly;
    return m;
  }
  // "once a week", "once a month".
  if (w.is_word("once") && i + 2 < n && (t[i + 1].is_word("a") || t[i + 1].is_word("per"))) {
    if (t[i + 2].is_word("week")) {
      m.freq = frequency::weekly;
    } else if (t[i + 2].is_word("fortnight")) {
      m.freq = frequency::weekly;
      m.interval = 2;
    } else if (t[i + 2].is_word("month")) {
      m.freq = frequency::monthly;
    } else if (t[i + 2].is_word("day")) {
      m.freq = frequency::daily;
    } else {
      return std::nullopt;
    }
    m.last = i + 3;
    return m;
  }
  if (!is_any_word(w, {"every", "each"})) return std::nullopt;
  std::size_t k = i + 1;
  m.interval = read_interval(t, k);
  if (k >= n) return std::nullopt;
  if (is_any_word(t[k], {"day", "days", "morning", "mornings", "night", "nights", "evening",
                         "evenings", "afternoon", "afternoons"})) {
    m.freq = frequency::daily;
  } else if (is_any_word(t[k], {"week", "weeks"})) {
    m.freq = frequency::weekly;
  } else if (is_any_word(t[k], {"fortnight", "fortnights"})) {
    m.freq = frequency::weekly;
    m.interval *= 2;
  } else if (is_any_word(t[k], {"month", "months"})) {
    m.freq = frequency::monthly;
  } else {
    return std::nullopt;
  }
  m.last = k + 1;
  return m;
}

std::optional<mention> recognise_ending(const scan_input& in, std::size_t i) {
  const auto& t = in.tokens;
  const std::size_t n = t.size();
  mention m;
  m.kind = mention_kind::ending;
  m.first = i;

  // Until a date: "until 30 June", "till June 30th", "through the end of June".
  if (is_any_word(t[i], {"until", "till", "til", "through", "thru", "ending", "ends", "to"}) ||
      (t[i].is_word("up") && i + 1 < n && t[i + 1].is_word("to"))) {
    std::size_t k = i + (t[i].is_word("up") ? 2 : 1);
    if (k < n && (t[k].is_word("on") || t[k].is_word("and"))) ++k;
    if (k < n && t[k].is_word("including")) ++k;
    // "the end of the month": this month's last day.
    if (const std::size_t after = month_end_words(t, k); after != 0) {
      m.ending = ending_kind::until;
      m.date = last_day_of_month(in.today);
      m.last = after;
      return m;
    }
    // "the end of June": the month's last day.
    std::size_t e = k;
    if (e < n && t[e].is_word("the")) ++e;
    if (e + 2 < n && t[e].is_word("end") && t[e + 1].is_word("of") &&
        t[e + 2].kind == token_kind::word && t[e + 2].info.month >= 0) {
      const unsigned month_number = static_cast<unsigned>(t[e + 2].info.month);
      const std::chrono::year_month ym{in.today.year(), std::chrono::month{month_number}};
      const civil_date last_day{std::chrono::year_month_day_last{
          ym.year(), std::chrono::month_day_last{ym.month()}}};
      const auto date = next_month_day(in.today, month_number,
                                       static_cast<unsigned>(last_day.day()));
      if (!date) return std::nullopt;
      m.ending = ending_kind::until;
      m.date = *date;
      m.last = e + 3;
      return m;
    }
    const auto found = read_date_expression(in, k);
    if (!found) return std::nullopt;
    m.ending = ending_kind::until;
    m.date = found->date;
    m.last = found->next;
    return m;
  }

  // A length: "for 6 weeks", "for ten shifts", "10 times", "for a fortnight".
  std::size_t k = i;
  if (t[k].is_word("for")) {
    // "for the rest of the month": until its last day.
    if (const std::size_t after = month_end_words(t, k + 1); after != 0) {
      m.ending = ending_kind::until;
      m.date = last_day_of_month(in.today);
      m.last = after;
      return m;
    }
    ++k;
    // "for the next 4 weeks", "for another 6 visits".
    if (k < n && t[k].is_word("the")) ++k;
    if (k + 1 < n && is_any_word(t[k], {"next", "another", "further"}) &&
        read_count(t[k + 1])) {
      ++k;
    }
  }
  if (k + 1 >= n) return std::nullopt;
  // "8-12 x10": a count written with "x" and nothing after it that it counts.
  if (k == i && t[k].is_word("x") && t[k + 1].kind == token_kind::number &&
      t[k + 1].begin == t[k].end && series_named_before(t, i) &&
      (k + 2 >= n || t[k + 2].kind == token_kind::punct || t[k + 2].info.has(filler))) {
    if (const auto count = read_count(t[k + 1])) {
      m.ending = ending_kind::count;
      m.amount = *count;
      m.last = k + 2;
      return m;
    }
  }
  if (t[k].is_word("a") && t[k + 1].is_word("fortnight")) {
    m.ending = ending_kind::weeks;
    m.amount = 2;
    m.last = k + 2;
    return m;
  }
  // "for 6 cleans", "for 4 more shifts", "x8 visits".
  if (k > i || t[k].is_word("x")) {
    if (const auto amount = read_series_amount(in, k)) {
      m.ending = ending_kind::count;
      m.amount = amount->count;
      m.last = amount->next;
      return m;
    }
  }
  const auto count = read_count(t[k]);
  if (!count) return std::nullopt;
  if (t[k].kind == token_kind::number && in_total_at(t, k + 1) &&
      (k > i || series_named_before(t, i))) {  // "5 in total"
    m.ending = ending_kind::count;
    m.amount = *count;
    m.last = k + 3;
    return m;
  }
  const token& unit = t[k + 1];
  // "for the next 8 sundays": the plural weekday counts the series; it also
  // names its day unless the clause did already ("every sat … for 8 saturdays").
  if (k > i && unit.kind == token_kind::word && unit.info.weekday >= 0 &&
      unit.info.weekday_plural) {
    m.ending = ending_kind::count;
    m.amount = *count;
    m.last = weekday_named_before(t, i, unit.info.weekday) ? k + 2 : k + 1;
    return m;
  }
  if (is_week_days(t, k + 1)) return std::nullopt;  // "6-9 wk days": no length
  if (is_any_word(unit, {"week", "weeks", "wks", "wk"})) {
    m.ending = ending_kind::weeks;
    m.amount = *count;
  } else if (is_any_word(unit, {"fortnight", "fortnights"})) {
    m.ending = ending_kind::weeks;
    m.amount = *count * 2;
  } else if (k > i && is_any_word(unit, {"weekends", "weekend", "wkends", "wkend"})) {
    // "every sat+sun … for 4 weekends": each weekend holds the set's days once.
    m.ending = ending_kind::weeks;
    m.amount = *count;
  } else if (k > i && is_any_word(unit, {"nights", "night", "days", "day"})) {
    // "every fri 10pm-7am for 6 nights", "weekdays for 10 days": the shifts
    // themselves, one a night or a day of the series.
    m.ending = ending_kind::count;
    m.amount = *count;
  } else if (is_any_word(unit, {"month", "months"})) {
    m.ending = ending_kind::months;
    m.amount = *count;
  } else if (is_any_word(unit, {"shifts", "shift", "visits", "visit", "occurrences",
                                "times", "sessions", "occasions", "repeats", "services"})) {
    if (unit.is_word("times") && k == i) {
      // "10 times" needs no "for"; "a times" is not English.
      if (t[k].kind == token_kind::word && t[k].info.number < 1) return std::nullopt;
    }
    m.ending = ending_kind::count;
    m.amount = *count;
  } else {
    return std::nullopt;
  }
  // A bare count with no "for" must not swallow "2 shifts" meaning two
  // people; "10 sessions in all" is the series' amount.
  const bool in_total = in_total_at(t, k + 2);
  if (k == i && m.ending == ending_kind::count && !unit.is_word("times") && !in_total) {
    return std::nullopt;
  }
  m.last = in_total ? k + 4 : k + 2;
  return m;
}

std::optional<mention> recognise_series_start(const scan_input& in, std::size_t i) {
  const auto& t = in.tokens;
  const std::size_t n = t.size();
  if (!is_any_word(t[i], {"starting", "starts", "start", "from", "beginning", "commencing",
                          "effective"})) {
    return std::nullopt;
  }
  std::size_t k = i + 1;
  if (k < n && (t[k].is_word("on") || t[k].is_word("from"))) ++k;
  mention m;
  m.kind = mention_kind::start_date;
  m.first = i;
  if (const auto found = read_date_expression(in, k)) {
    m.last = found->next;
    m.date = found->date;
    return m;
  }
  // "starting Monday": the next Monday on or after today.
  if (k < n && is_weekday(t[k]) && !t[k].info.weekday_plural &&
      !(k + 2 < n && is_range_joint(t[k + 1]) && is_weekday(t[k + 2]))) {
    m.last = k + 1;
    m.date = next_weekday(in.today, t[k].info.weekday);
    return m;
  }
  // "from next week": its Monday.
  if (k + 1 < n && t[k].is_word("next") && t[k + 1].is_word("week")) {
    m.last = k + 2;
    m.date = add_days(in.today, 7 - weekday_index(in.today));
    return m;
  }
  return std::nullopt;
}

}  // namespace ai_shift_parser::rules
