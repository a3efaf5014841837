#include "scanner.hpp"

#include <cstddef>
#include <optional>

#include "date_recogniser.hpp"
#include "name_recogniser.hpp"
#include "near_names.hpp"
#include "recurrence_recogniser.hpp"
#include "time_recogniser.hpp"

namespace ai_shift_parser::rules {

namespace {

// "(keys under the mat)", "note: gate code 1234": taken verbatim.
std::optional<mention> recognise_marked_note(const scan_input& in, std::size_t i) {
  const auto& t = in.tokens;
  const std::size_t n = t.size();
  std::size_t body = 0;
  std::size_t last = 0;
  std::size_t text_end = 0;
  if (t[i].is_punct("(")) {
    std::size_t close = i + 1;
    while (close < n && !t[close].is_punct(")")) ++close;
    body = i + 1;
    last = close < n ? close + 1 : n;
    text_end = close < n ? t[close].begin : in.text.size();
    if (body >= close) {
      mention empty;
      empty.kind = mention_kind::notes;
      empty.first = i;
      empty.last = last;
      return empty;
    }
  } else if ((t[i].is_word("note") || t[i].is_word("notes") || t[i].is_word("nb")) &&
             i + 1 < n && (t[i + 1].is_punct(":") || t[i + 1].is_punct("-"))) {
    body = i + 2;
    last = n;
    text_end = in.text.size();
    if (body >= n) return std::nullopt;
  } else {
    return std::nullopt;
  }
  mention m;
  m.kind = mention_kind::notes;
  m.first = i;
  m.last = last;
  const std::size_t begin = t[body].begin;
  m.text = std::string{in.text.substr(begin, text_end > begin ? text_end - begin : 0)};
  return m;
}

using recogniser = std::optional<mention> (*)(const scan_input&, std::size_t);

constexpr recogniser recognisers[] = {
    recognise_marked_note, recognise_long_name,  recognise_date,      recognise_ending,
    recognise_series_start, recognise_days,      recognise_frequency, recognise_time,
    recognise_short_name,
};

bool could_be_unlisted_name(const token& t) {
  return t.kind == token_kind::word && t.capitalised && !t.info.has(reserved) &&
         !t.info.has(question) && !t.info.has(common_word);
}

// A word that loosely fits a listed place or service ("Rosewood" for both
// "Rosewood House" and "Rosewood Lodge", "North" for "North Gate" and "North
// Car Park"): a place or a service left unresolved, not a person.
bool fits_a_listed_place_or_service(const scan_input& in, std::size_t k) {
  const near_match near = find_near_name(in, k, near_place::after_preposition);
  return near.result != near_match::outcome::none && near.kind != mention_kind::staff;
}

// A lower-case word no vocabulary line and no listed name knows: in a name's
// place, the name of someone unlisted ("giulia and marek kp sun").
bool unknown_lower_case_word(const scan_input& in, std::size_t k) {
  const token& t = in.tokens[k];
  return t.kind == token_kind::word && !t.capitalised && !t.possessive && !t.info.grammar() &&
         t.info.weekday < 0 && t.info.month < 0 && t.info.number < 0 &&
         t.info.part == day_part::none && t.info.flags == 0 &&
         find_near_name(in, k, near_place::after_preposition).result == near_match::outcome::none;
}

bool joins_names(const token& t) {
  return t.is_word("and") || t.is_punct(",") || t.is_punct("&") || t.is_punct("+");
}

bool opens_when_or_time(mention_kind kind) {
  return kind == mention_kind::date || kind == mention_kind::days ||
         kind == mention_kind::time || kind == mention_kind::frequency;
}

// Leftover capitalised words that stand where a person would: right before a
// day or time, or possessive; also a listed first name followed by an unlisted
// surname; a capitalised word before "and" and a listed person ("Pavel and
// Luca"); and, after a person and "and" or ",", a word standing where the
// next name stands ("Giulia and Marco waitress sat", "Kwame, Luca and Pavel
// mobile patrol"): capitalised, or a lower-case word nothing else knows right
// before the shift's service, place, day or time. They become staff mentions
// with no entry. Words that fit listed places or services are no people.
void mark_unlisted_people(const scan_input& in, scan_result& result) {
  const auto& t = in.tokens;
  std::vector<mention> merged;
  merged.reserve(result.mentions.size());
  std::size_t next_mention = 0;
  for (std::size_t p = 0; p < t.size(); ++p) {
    while (next_mention < result.mentions.size() && result.mentions[next_mention].first < p) {
      merged.push_back(std::move(result.mentions[next_mention++]));
    }
    if (!result.leftover[p]) continue;
    // A mention opening at token k: "Marco waitress", "Marco Old Market".
    const auto mention_opens_at = [&](std::size_t k) {
      return next_mention < result.mentions.size() && result.mentions[next_mention].first == k &&
             result.mentions[next_mention].kind != mention_kind::notes;
    };
    const bool after_person_and =
        p >= 2 && joins_names(t[p - 1]) && !merged.empty() &&
        merged.back().kind == mention_kind::staff && merged.back().last == p - 1;
    if (after_person_and && t[p].kind == token_kind::word) {
      std::size_t end = p + 1;
      if (t[p].capitalised && end < t.size() && result.leftover[end] &&
          could_be_unlisted_name(t[end]) && !fits_a_listed_place_or_service(in, end)) {
        ++end;  // "Marek Nowak"
      }
      const bool in_name_place =
          mention_opens_at(end) || (end + 1 < t.size() && joins_names(t[end]) &&
                                    t[end + 1].kind == token_kind::word);
      const bool named = t[p].capitalised
                             ? could_be_unlisted_name(t[p]) && !fits_a_listed_place_or_service(in, p)
                             : unknown_lower_case_word(in, p) && mention_opens_at(end);
      if (in_name_place && named) {
        mention person;
        person.kind = mention_kind::staff;
        person.entry = ambiguous_entry;
        person.first = p;
        person.last = end;
        for (std::size_t k = p; k < end; ++k) result.leftover[k] = false;
        merged.push_back(person);
        p = end - 1;
        continue;
      }
    }
    if (!could_be_unlisted_name(t[p]) || fits_a_listed_place_or_service(in, p)) continue;
    // "Pavel and Luca door supervisor sat": before "and" and a listed person.
    const bool before_person_and = p + 2 < t.size() && joins_names(t[p + 1]) &&
                                   next_mention < result.mentions.size() &&
                                   result.mentions[next_mention].first == p + 2 &&
                                   result.mentions[next_mention].kind == mention_kind::staff;
    const bool before_when = before_person_and ||
                             (next_mention < result.mentions.size() &&
                              result.mentions[next_mention].first == p + 1 &&
                              opens_when_or_time(result.mentions[next_mention].kind));
    // "Jane Doe": the listed first name "Jane" is someone else.
    if (!merged.empty() && merged.back().kind == mention_kind::staff &&
        merged.back().last == p && merged.back().last - merged.back().first == 1 &&
        merged.back().entry != ambiguous_entry && !t[p - 1].possessive) {
      merged.back().entry = ambiguous_entry;
      merged.back().last = p + 1;
      result.leftover[p] = false;
      continue;
    }
    if (!before_when && !t[p].possessive) continue;
    mention person;
    person.kind = mention_kind::staff;
    person.entry = ambiguous_entry;
    person.first = p;
    person.last = p + 1;
    // Take in a capitalised given name before it: "Bob Jones Monday".
    if (p > 0 && result.leftover[p - 1] && could_be_unlisted_name(t[p - 1]) &&
        !t[p - 1].possessive) {
      person.first = p - 1;
      result.leftover[p - 1] = false;
    }
    result.leftover[p] = false;
    merged.push_back(person);
  }
  while (next_mention < result.mentions.size()) {
    merged.push_back(std::move(result.mentions[next_mention++]));
  }
  result.mentions = std::move(merged);
}

bool joins_clauses(const token& t) {
  return t.info.has(separator) && !t.is_punct("+") && !t.is_punct("&");
}

// A joint before an instruction: a separator, or a dash no recogniser took
// ("…sat 4-11 - start the stock at 5").
bool opens_an_instruction(const scan_result& result, const std::vector<token>& t, std::size_t k) {
  return joins_clauses(t[k]) || (t[k].is_punct("-") && result.leftover[k]);
}

bool instruction_word(const token& t) {
  return t.kind == token_kind::word && !t.info.has(filler) && !t.info.has(separator) &&
         !t.info.has(time_word) && !t.info.has(reserved);
}

bool lone_time(const mention& m) {
  return m.kind == mention_kind::time && !(m.start_minutes && m.end_minutes);
}

// Whether the tokens between mention `first` and the one before it hold a
// joint, then an instruction's words: "…9-5, hand over to nights at 9".
bool instruction_opens_before(const scan_input& in, const scan_result& result, std::size_t first) {
  const auto& mentions = result.mentions;
  bool earlier_range = false;
  for (std::size_t k = 0; k < first; ++k) {
    if (mentions[k].kind == mention_kind::time && mentions[k].start_minutes &&
        mentions[k].end_minutes) {
      earlier_range = true;
    }
  }
  if (!earlier_range) return false;
  const std::size_t from = first >= 1 ? mentions[first - 1].last : 0;
  bool joined = false;
  bool instructed = false;
  for (std::size_t k = from; k < mentions[first].first; ++k) {
    if (opens_an_instruction(result, in.tokens, k)) {
      joined = true;
    } else if (joined && result.leftover[k] && instruction_word(in.tokens[k])) {
      instructed = true;
    }
  }
  return joined && instructed;
}

// "…, hand the keys to Wei at 8pm": a person after "to", "with" or "from" is
// the object of an instruction's verb, not the start of another shift.
bool object_person(const scan_input& in, const scan_result& result, const mention& m) {
  return m.kind == mention_kind::staff && m.first > 0 && result.leftover[m.first - 1] &&
         in.tokens[m.first - 1].kind == token_kind::word &&
         (in.tokens[m.first - 1].text == "to" || in.tokens[m.first - 1].text == "with" ||
          in.tokens[m.first - 1].text == "from");
}

// "…9-5 Riverside, hand over to nights at 9", "…4-11, prep 20 covers for the
// 7pm booking": lone start or end times that close the request, after a full
// time range earlier, with a joint and an instruction's words before the
// first of them, are part of that instruction, not other shifts; so are the
// places and services named between the instruction's first words and those
// times ("…, lock the north gate at 2"). Their tokens go back to the
// leftovers, where the notes find them.
void release_times_inside_instructions(const scan_input& in, scan_result& result) {
  auto& mentions = result.mentions;
  std::size_t last = mentions.size();
  while (last > 0 && mentions[last - 1].kind == mention_kind::notes) --last;
  std::size_t first_lone = last;
  while (first_lone > 0 && lone_time(mentions[first_lone - 1])) --first_lone;
  if (first_lone == last) return;
  std::size_t first_named = first_lone;
  while (first_named > 0 && (mentions[first_named - 1].kind == mention_kind::location ||
                             mentions[first_named - 1].kind == mention_kind::service ||
                             object_person(in, result, mentions[first_named - 1]))) {
    --first_named;
  }
  if (instruction_opens_before(in, result, first_lone)) {
    first_named = first_lone;
  } else if (first_named == first_lone || !instruction_opens_before(in, result, first_named)) {
    return;
  }
  for (std::size_t m = first_named; m < last; ++m) {
    for (std::size_t k = mentions[m].first; k < mentions[m].last; ++k) result.leftover[k] = true;
  }
  mentions.erase(mentions.begin() + static_cast<std::ptrdiff_t>(first_named),
                 mentions.begin() + static_cast<std::ptrdiff_t>(last));
}

// Words that put a name at the end of an instruction: "collect the keys from
// reception", "hand over to the bar", "challenge 25 on the door".
bool leads_to_a_place(const token& t) {
  return t.kind == token_kind::word &&
         (t.text == "from" || t.text == "to" || t.text == "into" || t.text == "at" ||
          t.text == "in" || t.text == "by" || t.text == "behind" || t.text == "near" ||
          t.text == "outside" || t.text == "inside" || t.text == "under" || t.text == "with" ||
          t.text == "on" || t.text == "onto" || t.text == "over" || t.text == "round" ||
          t.text == "around" || t.text == "of" || t.text == "for");
}

// A lower-case word no vocabulary line knows: "car", "roof", "office".
bool ordinary_lower_word(const token& t) {
  return t.kind == token_kind::word && !t.capitalised && !t.info.grammar() &&
         t.info.weekday < 0 && t.info.month < 0 && t.info.number < 0 &&
         t.info.part == day_part::none;
}

// Whether nothing but fillers and punctuation follow token k.
bool only_fillers_from(const std::vector<token>& t, std::size_t k) {
  for (; k < t.size(); ++k) {
    if (!(t[k].kind == token_kind::punct || t[k].info.has(filler))) return false;
  }
  return true;
}

// "…3-11, restock the bar fridge", "…8-4, collect the keys from reception": a
// service or place named last, after a joint and an instruction's words, is a
// word of that instruction, not the shift's service or place, when an ordinary
// lower-case word follows it or when it ends the request right after a word
// like "from" or "to".
void release_names_inside_instructions(const scan_input& in, scan_result& result) {
  const auto& t = in.tokens;
  auto& mentions = result.mentions;
  std::size_t last = mentions.size();
  while (last > 0 && mentions[last - 1].kind == mention_kind::notes) --last;
  if (last < 2) return;
  const mention& name = mentions[last - 1];
  if (name.kind != mention_kind::service && name.kind != mention_kind::location) return;
  // "…, the key safe is round the back": an article may come first.
  std::size_t after = name.last;
  if (after + 1 < t.size() && t[after].is_word("the") && result.leftover[after]) ++after;
  const bool ordinary_word_after =
      after < t.size() && t[after].kind == token_kind::word && result.leftover[after] &&
      !t[after].capitalised && !t[after].info.grammar() && t[after].info.weekday < 0 &&
      t[after].info.month < 0 && t[after].info.number < 0;
  std::size_t before = name.first;
  if (before > 0 && t[before - 1].is_word("the") && result.leftover[before - 1]) --before;
  // "…, check the car park every 2 hours": the object of the instruction's
  // verb, also after a word or two that qualify it ("walk the roof car park",
  // "check the office door").
  std::size_t article = t[name.first].is_word("the") ? name.first : before;
  for (std::size_t steps = 0; steps < 2 && !t[article].is_word("the") && article > 0 &&
                              result.leftover[article - 1] && ordinary_lower_word(t[article - 1]);
       ++steps) {
    --article;
  }
  if (!t[article].is_word("the") && article > 0 && t[article - 1].is_word("the") &&
      result.leftover[article - 1]) {
    --article;
  }
  const bool object_of_instruction = t[article].is_word("the") && article > 0 &&
                                     result.leftover[article - 1] &&
                                     instruction_word(t[article - 1]);
  const bool ends_after_a_place_word = before > 0 && result.leftover[before - 1] &&
                                       leads_to_a_place(t[before - 1]) &&
                                       only_fillers_from(t, after);
  if (!ordinary_word_after && !ends_after_a_place_word && !object_of_instruction) return;
  bool joined = false;
  bool instructed = false;
  for (std::size_t k = mentions[last - 2].last; k < name.first; ++k) {
    if (opens_an_instruction(result, t, k)) {
      joined = true;
    } else if (joined && result.leftover[k] && instruction_word(t[k]) && !t[k].info.has(filler)) {
      instructed = true;
    }
  }
  if (!joined || !instructed) return;
  for (std::size_t k = name.first; k < name.last; ++k) result.leftover[k] = true;
  mentions.erase(mentions.begin() + static_cast<std::ptrdiff_t>(last - 1));
}

// "…fri 8pm-8am, patrol the car park at 2am": a one-word service right after a
// joint and before an article, once the shift has its service and its hours,
// is the verb of an instruction, not a second shift. Its token goes back to
// the leftovers, where the instruction's other words are released from.
void release_service_verbs(const scan_input& in, scan_result& result) {
  const auto& t = in.tokens;
  auto& mentions = result.mentions;
  bool service_named = false;
  bool range_named = false;
  for (std::size_t m = 0; m < mentions.size(); ++m) {
    const mention& here = mentions[m];
    const bool verb_like = here.kind == mention_kind::service && here.last == here.first + 1 &&
                           here.first > 0 && opens_an_instruction(result, t, here.first - 1) &&
                           here.last < t.size() && result.leftover[here.last] &&
                           (t[here.last].is_word("the") || t[here.last].is_word("a"));
    if (verb_like && service_named && range_named) {
      result.leftover[here.first] = true;
      mentions.erase(mentions.begin() + static_cast<std::ptrdiff_t>(m));
      return;
    }
    if (here.kind == mention_kind::service) service_named = true;
    if (here.kind == mention_kind::time && here.start_minutes && here.end_minutes) {
      range_named = true;
    }
  }
}

}  // namespace

scan_result scan(const scan_input& in) {
  scan_result result;
  result.leftover.assign(in.tokens.size(), true);
  result.mentions.reserve(in.tokens.size() / 2 + 1);
  std::size_t i = 0;
  while (i < in.tokens.size()) {
    std::optional<mention> found;
    for (const auto recognise : recognisers) {
      found = recognise(in, i);
      if (found && found->last > i) break;
      found.reset();
    }
    if (!found) {
      ++i;
      continue;
    }
    for (std::size_t k = found->first; k < found->last; ++k) result.leftover[k] = false;
    i = found->last;
    result.mentions.push_back(std::move(*found));
  }
  mark_unlisted_people(in, result);
  release_service_verbs(in, result);
  release_times_inside_instructions(in, result);
  release_names_inside_instructions(in, result);
  return result;
}

}  // namespace ai_shift_parser::rules
