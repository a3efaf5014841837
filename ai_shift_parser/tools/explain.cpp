/*
 * Prints a readable trace of how one request moves through the rules engine. explain checks UTF-8,
 * builds the context text and date order, and prints a header. It then runs parse_schedule with a
 * callback that prints the trace's tokens, mentions, intent label, clauses and notes, and finally
 * prints the JSON drafts from both the schedule and the shift parse. The helpers in the anonymous
 * namespace format trace values onto the stream; print_reading also calls read_intent to label the
 * request. The shift parse runs after the schedule trace and prints a draft with no trace of its
 * own.
 */
#include "explain.hpp"

#include <array>
#include <iomanip>
#include <string>

#include "date_order.hpp"
#include "parse_line.hpp"
#include "rules/draft_writer.hpp"
#include "rules/intent.hpp"
#include "rules/rules_engine.hpp"
#include "schema.hpp"
#include "utf8.hpp"

namespace ai_shift_parser::cli {

namespace {

using namespace ai_shift_parser::rules;

// Indexed by bit position in a day mask and by weekday indexes of tokens and of today, so those
// must count from Monday as this array does.
constexpr std::array<const char*, 7> weekday_codes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

std::string in_quotes(std::string_view text) { return "\"" + std::string{text} + "\""; }

// The token range is half-open. The text runs from the first token's start to the last token's end
// in the original request, so spacing and case between tokens are kept. An empty or out-of-range
// span gives "" rather than reading past the tokens.
std::string span_text(const engine_trace& t, std::size_t first, std::size_t last) {
  if (first >= last || last > t.tokens.size()) return "";
  const std::size_t begin = t.tokens[first].begin;
  return std::string{t.request.substr(begin, t.tokens[last - 1].end - begin)};
}

// ambiguous_entry is tested before the bounds check, and any other out-of-range value prints as a
// bare number instead of indexing the list. For example, entry 2 of names A, B, C prints "C" #2.
std::string entry_name(const name_list& list, int entry) {
  if (entry == ambiguous_entry) return "(named, but no single listed entry)";
  if (entry < 0 || static_cast<std::size_t>(entry) >= list.names.size()) {
    return "(entry " + std::to_string(entry) + ")";
  }
  return in_quotes(list.names[static_cast<std::size_t>(entry)]) + " #" + std::to_string(entry);
}

// Mask 21 (bits 0, 2 and 4) gives "MO,WE,FR"; bits 7 and above are ignored.
std::string weekdays(std::uint8_t mask) {
  std::string out;
  for (int d = 0; d < 7; ++d) {
    if ((mask & (1u << d)) == 0) continue;
    if (!out.empty()) out += ',';
    out += weekday_codes[static_cast<std::size_t>(d)];
  }
  return out;
}

// The trailing fallback covers values outside the listed enumerators, here and in the other
// switch-based name functions.
const char* frequency_name(frequency f) {
  switch (f) {
    case frequency::daily: return "daily";
    case frequency::weekly: return "weekly";
    case frequency::monthly: return "monthly";
  }
  return "?";
}

std::string ending_text(ending_kind kind, int amount, civil_date until) {
  switch (kind) {
    case ending_kind::count: return std::to_string(amount) + " times";
    case ending_kind::weeks: return std::to_string(amount) + " weeks";
    case ending_kind::months: return std::to_string(amount) + " months";
    case ending_kind::until: return "until " + format_iso_date(until);
  }
  return "?";
}

// An unset side prints as "?", so a start with no end prints its clock followed by "-?".
std::string time_text(const std::optional<int>& start, const std::optional<int>& end) {
  return (start ? format_clock(*start) : std::string{"?"}) + "-" +
         (end ? format_clock(*end) : std::string{"?"});
}

const char* kind_name(mention_kind kind) {
  switch (kind) {
    case mention_kind::staff: return "staff";
    case mention_kind::location: return "location";
    case mention_kind::service: return "service";
    case mention_kind::time: return "time";
    case mention_kind::date: return "date";
    case mention_kind::days: return "days";
    case mention_kind::frequency: return "frequency";
    case mention_kind::ending: return "ending";
    case mention_kind::start_date: return "start";
    case mention_kind::notes: return "notes";
  }
  return "other";
}

// The reading is chosen by kind. Staff, location and service mentions resolve their entry through
// the trace's matching name list, date and start_date share the ISO form, and an interval is shown
// only above 1.
std::string mention_meaning(const engine_trace& t, const mention& m) {
  switch (m.kind) {
    case mention_kind::staff: return entry_name(t.names.staff, m.entry);
    case mention_kind::location: return entry_name(t.names.locations, m.entry);
    case mention_kind::service: return entry_name(t.names.services, m.entry);
    case mention_kind::time:
      return time_text(m.start_minutes, m.end_minutes) +
             (m.half_guessed ? " (no am/pm or day part: working-day reading)" : "");
    case mention_kind::date:
    case mention_kind::start_date: return format_iso_date(m.date);
    case mention_kind::days:
      return weekdays(m.days) + (m.recurring ? " recurring" : " one-off") +
             (m.interval > 1 ? " every " + std::to_string(m.interval) : std::string{});
    case mention_kind::frequency:
      return std::string{frequency_name(m.freq)} +
             (m.interval > 1 ? " every " + std::to_string(m.interval) : std::string{});
    case mention_kind::ending: return ending_text(m.ending, m.amount, m.date);
    case mention_kind::notes: return in_quotes(m.text);
  }
  return "";
}

const char* day_part_name(day_part part) {
  switch (part) {
    case day_part::morning: return "morning";
    case day_part::midday: return "midday";
    case day_part::evening: return "evening";
    case day_part::night: return "night";
    case day_part::none: break;
  }
  return "none";
}

// A token is starred when the scan's leftover flag at its index is set; indexes beyond the
// leftover list print unstarred. A word whose request text differs from its stored text also shows
// the folded form.
void print_tokens(const engine_trace& t, std::ostream& out) {
  out << "tokens (" << t.tokens.size() << "; * = taken by no recogniser):\n";
  for (std::size_t i = 0; i < t.tokens.size(); ++i) {
    const token& k = t.tokens[i];
    const bool left = i < t.scanned.leftover.size() && t.scanned.leftover[i];
    out << "  " << (left ? '*' : ' ') << std::setw(3) << i << ' ';
    switch (k.kind) {
      case token_kind::word: out << "word   "; break;
      case token_kind::number: out << "number "; break;
      case token_kind::punct: out << "punct  "; break;
    }
    out << in_quotes(t.request.substr(k.begin, k.end - k.begin));
    if (k.kind == token_kind::word && t.request.substr(k.begin, k.end - k.begin) != k.text) {
      out << " folded " << in_quotes(k.text);
    }
    if (k.kind == token_kind::number) {
      out << " value " << k.value;
      if (k.minutes >= 0) out << " minutes " << k.minutes;
      if (k.ordinal) out << " ordinal";
    }
    if (k.possessive) out << " possessive";
    if (k.capitalised) out << " capitalised";
    // The weekday is used as an array index only when it is non-negative, which the check guards.
    if (k.info.weekday >= 0) {
      out << " weekday " << weekday_codes[static_cast<std::size_t>(k.info.weekday)]
          << (k.info.weekday_plural ? " plural" : "");
    }
    if (k.info.month >= 0) out << " month " << static_cast<int>(k.info.month);
    if (k.info.number >= 0) out << " number " << static_cast<int>(k.info.number);
    if (k.info.has(filler)) out << " filler";
    if (k.info.has(separator)) out << " separator";
    if (k.info.has(question)) out << " question";
    if (k.info.has(cancelling)) out << " cancelling";
    if (k.info.part != day_part::none) {
      out << " daypart " << day_part_name(k.info.part) << (k.info.part_by_service ? " by service" : "");
    }
    if (k.info.has(series_unit)) out << " unit";
    if (k.info.has(opens_instruction)) out << " verb";
    if (k.info.has(shift_kind)) out << " kind";
    out << '\n';
  }
}

void print_mentions(const engine_trace& t, std::ostream& out) {
  out << "mentions (" << t.scanned.mentions.size() << "):\n";
  for (const mention& m : t.scanned.mentions) {
    out << "  " << std::left << std::setw(10) << kind_name(m.kind) << std::right << " [" << m.first
        << "," << m.last << ") " << in_quotes(span_text(t, m.first, m.last)) << " -> "
        << mention_meaning(t, m) << '\n';
  }
}

// Clauses are numbered from 1, and the notes section uses the same numbering. Only the fields a
// clause has set are printed.
void print_clause(const engine_trace& t, std::size_t index, const clause& c, std::ostream& out) {
  out << "  clause " << index + 1 << " tokens [" << c.first_token << "," << c.last_token << ") "
      << in_quotes(span_text(t, c.first_token, c.last_token)) << '\n';
  if (c.staff) out << "    staff     " << entry_name(t.names.staff, *c.staff) << '\n';
  if (c.location) out << "    location  " << entry_name(t.names.locations, *c.location) << '\n';
  if (c.service) out << "    service   " << entry_name(t.names.services, *c.service) << '\n';
  if (c.has_time()) {
    out << "    time      " << time_text(c.start_minutes, c.end_minutes)
        << (c.handover ? " (continues from the clause before)" : "") << '\n';
  }
  if (c.date) out << "    date      " << format_iso_date(*c.date) << '\n';
  if (c.days != 0) out << "    weekdays  " << weekdays(c.days) << '\n';
  if (c.freq) out << "    frequency " << frequency_name(*c.freq) << '\n';
  if (c.interval > 1) out << "    interval  " << c.interval << '\n';
  if (c.ending) {
    out << "    ending    " << ending_text(c.ending->kind, c.ending->amount, c.ending->until)
        << '\n';
  }
  if (c.own_day_part) out << "    own day part (takes no other clause's hours)\n";
  if (c.start_date) {
    out << "    starts    " << format_iso_date(*c.start_date) << " " << in_quotes(c.start_text)
        << '\n';
  }
}

const char* intent_text(request_intent intent) {
  switch (intent) {
    case request_intent::books: return "yes";
    case request_intent::question: return "no (a question)";
    case request_intent::takes_shifts_away: return "no (a cancellation or time off)";
    case request_intent::remark: return "no (a remark or news, with no time to work)";
    case request_intent::report: return "no (says something of the person or place it opens with)";
  }
  return "?";
}

// read_intent is given a default civil_date and month-first order, whatever today and the
// environment's order are.
void print_reading(const engine_trace& t, std::ostream& out) {
  print_tokens(t, out);
  print_mentions(t, out);
  const scan_input in{t.request, t.tokens, t.names, civil_date{}, date_order::month_first};
  out << "asks for shifts: " << intent_text(read_intent(in, t.scanned)) << '\n';
  // Without clauses the output stops after the intent line, so notes are printed only when clauses
  // exist.
  if (t.clauses == nullptr) return;
  out << "clauses (" << t.clauses->size() << ", after sharing):\n";
  for (std::size_t i = 0; i < t.clauses->size(); ++i) print_clause(t, i, (*t.clauses)[i], out);
  if (t.notes != nullptr) {
    out << "notes:\n";
    for (std::size_t i = 0; i < t.notes->per_clause.size(); ++i) {
      if (!t.notes->per_clause[i].empty()) {
        out << "  clause " << i + 1 << ": " << in_quotes(t.notes->per_clause[i]) << '\n';
      }
    }
    if (!t.notes->shared.empty()) out << "  every draft: " << in_quotes(t.notes->shared) << '\n';
  }
}

}  // namespace

void explain(std::string_view request, std::string_view context_json, civil_date today,
             std::ostream& out) {
  // Invalid UTF-8 stops before any parsing, and nothing else is printed.
  if (!is_valid_utf8(request)) {
    out << "the request is not valid UTF-8\n";
    return;
  }
  // The context is rebuilt into the host's key order and names; JSON that fails to parse gives
  // empty lists.
  const std::string context = context_text(context_json);
  const date_order order = date_order_from_environment();
  out << "request: " << in_quotes(request) << '\n'
      << "today:   " << format_iso_date(today) << " ("
      << weekday_codes[static_cast<std::size_t>(weekday_index(today))] << "); numeric dates "
      << (order == date_order::month_first ? "month first" : "day first") << '\n'
      << "context: " << context << '\n';
  const engine_input input{request, context, today, order};
  // print_reading runs inside parse_schedule through the callback, so the trace lines appear
  // before the drafts lines.
  const parsed_schedule schedule =
      parse_schedule(input, [&out](const engine_trace& t) { print_reading(t, out); });
  // parse_shift gets the same input and is printed without a trace.
  out << "drafts (schedule mode): " << to_json(schedule) << '\n'
      << "draft (shift mode):     " << to_json(parse_shift(input)) << '\n';
}

}  // namespace ai_shift_parser::cli
