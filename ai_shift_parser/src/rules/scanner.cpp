#include "scanner.hpp"

#include <cstddef>
#include <optional>

#include "date_recogniser.hpp"
#include "name_recogniser.hpp"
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

bool opens_when_or_time(mention_kind kind) {
  return kind == mention_kind::date || kind == mention_kind::days ||
         kind == mention_kind::time || kind == mention_kind::frequency;
}

// Leftover capitalised words that stand where a person would: right before a
// day or time, or possessive; also a listed first name followed by an unlisted
// surname. They become staff mentions with no entry.
void mark_unlisted_people(const scan_input& in, scan_result& result) {
  const auto& t = in.tokens;
  std::vector<mention> merged;
  merged.reserve(result.mentions.size());
  std::size_t next_mention = 0;
  for (std::size_t p = 0; p < t.size(); ++p) {
    while (next_mention < result.mentions.size() && result.mentions[next_mention].first < p) {
      merged.push_back(std::move(result.mentions[next_mention++]));
    }
    if (!result.leftover[p] || !could_be_unlisted_name(t[p])) continue;
    const bool before_when = next_mention < result.mentions.size() &&
                             result.mentions[next_mention].first == p + 1 &&
                             opens_when_or_time(result.mentions[next_mention].kind);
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

bool instruction_word(const token& t) {
  return t.kind == token_kind::word && !t.info.has(filler) && !t.info.has(separator) &&
         !t.info.has(time_word) && !t.info.has(reserved);
}

// "…9-5 Riverside, hand over to nights at 9": a lone start or end time in the
// last clause, after a full time range earlier, and with nothing but words of
// an instruction around it, is part of that instruction, not another shift.
// Its tokens go back to the leftovers, where the notes find them.
void release_times_inside_instructions(const scan_input& in, scan_result& result) {
  auto& mentions = result.mentions;
  std::size_t last = mentions.size();
  while (last > 0 && mentions[last - 1].kind == mention_kind::notes) --last;
  if (last == 0) return;
  const mention& lone = mentions[last - 1];
  if (lone.kind != mention_kind::time || (lone.start_minutes && lone.end_minutes)) return;
  bool earlier_range = false;
  for (std::size_t k = 0; k + 1 < last; ++k) {
    if (mentions[k].kind == mention_kind::time && mentions[k].start_minutes &&
        mentions[k].end_minutes) {
      earlier_range = true;
    }
  }
  if (!earlier_range) return;
  // Between the mention before it and it: a joint, then an instruction's words.
  const std::size_t from = last >= 2 ? mentions[last - 2].last : 0;
  bool joined = false;
  bool instructed = false;
  for (std::size_t k = from; k < lone.first; ++k) {
    if (joins_clauses(in.tokens[k])) {
      joined = true;
    } else if (joined && result.leftover[k] && instruction_word(in.tokens[k])) {
      instructed = true;
    }
  }
  if (!joined || !instructed) return;
  for (std::size_t k = lone.first; k < lone.last; ++k) result.leftover[k] = true;
  mentions.erase(mentions.begin() + static_cast<std::ptrdiff_t>(last - 1));
}

// Words that put a name at the end of an instruction: "collect the keys from
// reception", "hand over to the bar".
bool leads_to_a_place(const token& t) {
  return t.kind == token_kind::word &&
         (t.text == "from" || t.text == "to" || t.text == "into" || t.text == "at" ||
          t.text == "in" || t.text == "by" || t.text == "behind" || t.text == "near" ||
          t.text == "outside" || t.text == "inside" || t.text == "under" || t.text == "with");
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
  const std::size_t after = name.last;
  const bool ordinary_word_after =
      after < t.size() && t[after].kind == token_kind::word && result.leftover[after] &&
      !t[after].capitalised && !t[after].info.grammar() && t[after].info.weekday < 0 &&
      t[after].info.month < 0 && t[after].info.number < 0;
  std::size_t before = name.first;
  if (before > 0 && t[before - 1].is_word("the") && result.leftover[before - 1]) --before;
  const bool ends_after_a_place_word = before > 0 && result.leftover[before - 1] &&
                                       leads_to_a_place(t[before - 1]) &&
                                       only_fillers_from(t, after);
  if (!ordinary_word_after && !ends_after_a_place_word) return;
  bool joined = false;
  bool instructed = false;
  for (std::size_t k = mentions[last - 2].last; k < name.first; ++k) {
    if (joins_clauses(t[k])) {
      joined = true;
    } else if (joined && result.leftover[k] && instruction_word(t[k]) && !t[k].info.has(filler)) {
      instructed = true;
    }
  }
  if (!joined || !instructed) return;
  for (std::size_t k = name.first; k < name.last; ++k) result.leftover[k] = true;
  mentions.erase(mentions.begin() + static_cast<std::ptrdiff_t>(last - 1));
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
  release_times_inside_instructions(in, result);
  release_names_inside_instructions(in, result);
  return result;
}

}  // namespace ai_shift_parser::rules
