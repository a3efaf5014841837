/*
 * Groups a request's mentions into clauses, shifts unmarked hours that continue a handover, marks
 * clauses that name their own part of the day, then fills each clause's gaps from its neighbours.
 * group_into_clauses runs the handover pass itself. share_between_clauses reads own_day_part, so
 * note_own_day_parts has to run before it for that flag to matter. Sharing reads its donors from a
 * copy taken before any sharing starts.
 */
#include "clauses.hpp"

namespace ai_shift_parser::rules {

namespace {

// A time mention conflicts only when it would overwrite a bound the clause already holds, or when
// it brings a full range to a clause that already has some time. So a lone end can complete a lone
// start and stay in the same clause.
bool conflicts(const clause& c, const mention& m) {
  switch (m.kind) {
    case mention_kind::staff: return c.staff.has_value();
    case mention_kind::location: return c.location.has_value();
    case mention_kind::service: return c.service.has_value();
    case mention_kind::time:
      return (m.start_minutes && c.start_minutes) || (m.end_minutes && c.end_minutes) ||
             (m.start_minutes && m.end_minutes && c.has_time());
    case mention_kind::date:
    // A one-off date and recurring days block each other, so a clause holds one kind of "when" and
    // a second one opens a new clause.
    case mention_kind::days: return c.date.has_value() || c.days != 0;
    case mention_kind::frequency: return c.freq.has_value();
    case mention_kind::ending: return c.ending.has_value();
    case mention_kind::start_date: return c.start_date.has_value();
    case mention_kind::notes: return false;
  }
  return false;
}

void apply(clause& c, const mention& m, const std::vector<token>& tokens, std::string_view text) {
  switch (m.kind) {
    case mention_kind::staff: c.staff = m.entry; break;
    case mention_kind::location: c.location = m.entry; break;
    case mention_kind::service: c.service = m.entry; break;
    case mention_kind::time:
      if (m.start_minutes) c.start_minutes = m.start_minutes;
      if (m.end_minutes) c.end_minutes = m.end_minutes;
      c.half_guessed = m.half_guessed;
      break;
    case mention_kind::date: c.date = m.date; break;
    case mention_kind::days:
      c.days = m.days;
      // The interval is only raised, never reset to 1, so a days mention without an interval keeps
      // an interval that an earlier frequency mention set.
      if (m.interval > 1) c.interval = m.interval;
      break;
    case mention_kind::frequency:
      c.freq = m.freq;
      if (m.interval > 1) c.interval = m.interval;
      break;
    case mention_kind::ending: c.ending = series_ending{m.ending, m.amount, m.date}; break;
    case mention_kind::start_date: {
      c.start_date = m.date;
      const std::size_t begin = tokens[m.first].begin;
      // m.last is one past the mention's last token, so the slice runs from the first token's
      // begin to tokens[m.last - 1]'s end, keeping the spacing as written.
      c.start_text = std::string{text.substr(begin, tokens[m.last - 1].end - begin)};
      break;
    }
    case mention_kind::notes: break;
  }
}

// Date, days, frequency and interval are overwritten together so a borrowed series arrives whole.
// Ending and start date only fill gaps and keep the clause's own.
void copy_when(clause& to, const clause& from) {
  to.date = from.date;
  to.days = from.days;
  to.freq = from.freq;
  to.interval = from.interval;
  if (!to.ending) to.ending = from.ending;
  if (!to.start_date) {
    to.start_date = from.start_date;
    to.start_text = from.start_text;
  }
}

// The nearest clause before `index` passing `has`, else the nearest after it.
template <typename Predicate>
const clause* donor(const std::vector<clause>& clauses, std::size_t index, Predicate has) {
  // The k-- > 0 form walks from index - 1 down to 0 without unsigned wraparound; an index of 0
  // goes straight to the forward loop.
  for (std::size_t k = index; k-- > 0;) {
    if (has(clauses[k])) return &clauses[k];
  }
  for (std::size_t k = index + 1; k < clauses.size(); ++k) {
    if (has(clauses[k])) return &clauses[k];
  }
  return nullptr;
}

constexpr int minutes_per_half_day = 12 * 60;

bool same_own_when(const clause& a, const clause& b) {
  // A clause without its own "when" will borrow one later, so it does not block a handover.
  if (!a.has_when() || !b.has_when()) return true;
  return a.date == b.date && a.days == b.days;
}

// See "Handovers" in clauses.hpp.
void continue_handovers(std::vector<clause>& clauses) {
  const clause* before = nullptr;
  for (auto& c : clauses) {
    // Worked example: the previous clause ends at 1080 (18:00) and this one is guessed as 360-660
    // (06:00-11:00). 360 differs from 1080, but 360 % 720 equals 1080 % 720, so both bounds move
    // 720 minutes to 1080-1380 (18:00-23:00). The modulo 1440 inside `later` wraps past midnight,
    // so 1140 becomes 420.
    if (before != nullptr && c.half_guessed && c.start_minutes && c.end_minutes &&
        *c.start_minutes != *before->end_minutes &&
        *c.start_minutes % minutes_per_half_day == *before->end_minutes % minutes_per_half_day &&
        same_own_when(c, *before)) {
      const auto later = [](int m) { return (m + minutes_per_half_day) % (2 * minutes_per_half_day); };
      c.start_minutes = later(*c.start_minutes);
      c.end_minutes = later(*c.end_minutes);
      c.half_guessed = false;
      c.handover = true;
    }
    // Only a clause with an end time becomes the reference, so a clause without one leaves the
    // earlier reference in place for the clauses after it.
    if (c.end_minutes) before = &c;
  }
}

}  // namespace

std::vector<clause> group_into_clauses(const std::vector<mention>& mentions,
                                       const std::vector<token>& tokens, std::string_view text) {
  std::vector<clause> clauses;
  for (const auto& m : mentions) {
    if (m.kind == mention_kind::notes) continue;
    if (clauses.empty() || conflicts(clauses.back(), m)) {
      clauses.emplace_back();
      clauses.back().first_token = m.first;
    }
    apply(clauses.back(), m, tokens, text);
    clauses.back().last_token = m.last;
  }
  continue_handovers(clauses);
  return clauses;
}

void note_own_day_parts(std::vector<clause>& clauses, const std::vector<token>& tokens,
                        const std::vector<bool>& leftover) {
  for (std::size_t i = 0; i < clauses.size(); ++i) {
    clause& c = clauses[i];
    const std::size_t end = i + 1 < clauses.size() ? clauses[i + 1].first_token : tokens.size();
    for (std::size_t k = c.first_token; k < end && k < leftover.size(); ++k) {
      const token& t = tokens[k];
      // Within the clause's own mention span, punctuation does not stop the scan. After
      // last_token, the first punctuation or separator token ends it, so words past a joint belong
      // to the next clause.
      if (k >= c.last_token && (t.kind == token_kind::punct || t.info.has(separator))) break;
      if (leftover[k] && t.kind == token_kind::word && t.info.part != day_part::none) {
        c.own_day_part = true;
        break;
      }
    }
  }
}

void share_between_clauses(std::vector<clause>& clauses) {
  // Donors are read as the request wrote them, not as already shared.
  const std::vector<clause> written = clauses;
  for (std::size_t i = 0; i < clauses.size(); ++i) {
    clause& c = clauses[i];
    if (!c.staff) {
      if (const auto* d = donor(written, i, [](const clause& x) { return x.staff.has_value(); })) {
        c.staff = d->staff;
      }
    }
    if (!c.location) {
      if (const auto* d = donor(written, i, [](const clause& x) { return x.location.has_value(); })) {
        c.location = d->location;
      }
    }
    if (!c.service) {
      if (const auto* d = donor(written, i, [](const clause& x) { return x.service.has_value(); })) {
        c.service = d->service;
      }
    }
    // Both bounds come from one donor, even if that donor has only one of them, so a clause never
    // mixes bounds from two clauses.
    if (!c.has_time() && !c.own_day_part) {
      if (const auto* d = donor(written, i, [](const clause& x) { return x.has_time(); })) {
        c.start_minutes = d->start_minutes;
        c.end_minutes = d->end_minutes;
      }
    }
    if (!c.has_when()) {
      if (const auto* d = donor(written, i, [](const clause& x) { return x.has_when(); })) {
        copy_when(c, *d);
      }
    }
    // An ending reaches clauses of the same kind: a repeating clause from a
    // repeating one, a one-off day ("Jane Monday and Sam Tuesday … for 3
    // weeks") from another one-off day, which then repeats too.
    if (!c.ending && (c.repeats() || c.date)) {
      const bool repeating = c.repeats();
      if (const auto* d = donor(written, i, [repeating](const clause& x) {
            return x.ending && (repeating ? x.repeats() : (x.date && !x.repeats()));
          })) {
        c.ending = d->ending;
      }
    }
  }
}

}  // namespace ai_shift_parser::rules
