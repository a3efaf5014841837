#include "name_recogniser.hpp"

#include <array>
#include <string_view>

#include "near_names.hpp"
#include "word_hash.hpp"

namespace ai_shift_parser::rules {

namespace {

struct name_match {
  int entry = ambiguous_entry;
  std::size_t next = 0;  // first token after the name
  std::size_t words = 0;
};

bool is_any_word(const token& t, std::initializer_list<std::string_view> words) {
  if (t.kind != token_kind::word) return false;
  for (const auto w : words) {
    if (t.same_text(w)) return true;
  }
  return false;
}

// Punctuation a name may carry inside it ("Sleep-in", "St. Mary's", "Smith & Co").
bool is_inner_punct(const token& t) {
  return t.is_punct("-") || t.is_punct(".") || t.is_punct("&") || t.is_punct("'");
}

// match_longest past its quick refusal, which most tokens get.
std::optional<name_match> match_longest_from(const name_index& index, const name_list& list,
                                             const std::vector<token>& t, std::size_t j) {
  std::optional<name_match> best;
  std::array<std::string_view, max_name_words> words;
  std::uint64_t hash = empty_sequence_hash;
  std::size_t k = j;
  for (std::size_t count = 1; count <= max_name_words && k < t.size(); ++count) {
    if (t[k].kind == token_kind::punct) break;
    words[count - 1] = t[k].text;
    hash = extend_sequence_hash(hash, t[k].hash);
    const int* found = find_key(index, list.keys, {words.data(), count}, hash);
    // No listed name goes on with these words.
    if (found == nullptr) break;
    if (*found != leading_words_only) best = name_match{*found, k + 1, count};
    // A possessive ends a name: "Jane Smith's shift".
    if (t[k].possessive) break;
    ++k;
    while (k < t.size() && is_inner_punct(t[k]) && k + 1 < t.size() &&
           t[k + 1].kind != token_kind::punct) {
      ++k;
    }
  }
  return best;
}

// The longest listed name whose key words start at token j.
inline std::optional<name_match> match_longest(const name_index& index, const name_list& list,
                                               const std::vector<token>& t, std::size_t j) {
  if (list.names.empty() || j >= t.size() || t[j].kind == token_kind::punct ||
      !may_open_name(list, t[j].hash)) {
    return std::nullopt;
  }
  return match_longest_from(index, list, t, j);
}

// The entry a one-word part (first name or surname) stands for, if any.
const int* find_part(const name_index& index, name_table parts, const token& w) {
  return find_key(index, parts, {&w.text, 1}, extend_sequence_hash(empty_sequence_hash, w.hash));
}

// Nouns that may follow a place or a service and belong to it.
bool is_location_suffix(const token& t) {
  return is_any_word(t, {"site", "office", "branch", "building", "premises", "location"});
}

bool is_service_suffix(const token& t) {
  return is_any_word(t, {"shift", "shifts", "visit", "visits", "job", "session", "sessions",
                         "call", "calls", "class", "classes", "lesson", "lessons"});
}

mention make(mention_kind kind, std::size_t first, std::size_t last, int entry) {
  mention m;
  m.kind = kind;
  m.first = first;
  m.last = last;
  m.entry = entry;
  return m;
}

std::optional<mention> location_after_preposition(const scan_input& in, std::size_t i) {
  const auto& t = in.tokens;
  if (!(is_any_word(t[i], {"at", "in", "@"}) || t[i].is_punct("@"))) return std::nullopt;
  std::size_t j = i + 1;
  auto found = match_longest(in.names, in.names.locations, t, j);
  if (!found && j < t.size() && t[j].is_word("the")) {
    found = match_longest(in.names, in.names.locations, t, ++j);
  }
  if (!found) return std::nullopt;
  std::size_t last = found->next;
  if (last < t.size() && is_location_suffix(t[last])) ++last;
  return make(mention_kind::location, i, last, found->entry);
}

std::optional<mention> service_after_article(const scan_input& in, std::size_t i) {
  const auto& t = in.tokens;
  if (!is_any_word(t[i], {"for", "a", "an", "doing", "as"})) return std::nullopt;
  std::size_t j = i + 1;
  auto found = match_longest(in.names, in.names.services, t, j);
  if (!found && j < t.size() && t[j].is_word("the")) {
    found = match_longest(in.names, in.names.services, t, ++j);
  }
  if (!found) return std::nullopt;
  std::size_t last = found->next;
  if (last < t.size() && is_service_suffix(t[last])) ++last;
  return make(mention_kind::service, i, last, found->entry);
}

// A staff member named by first name or surname alone.
std::optional<mention> staff_by_part(const scan_input& in, std::size_t i) {
  const token& w = in.tokens[i];
  if (w.kind != token_kind::word) return std::nullopt;
  if (w.info.has(common_word) ? !w.capitalised : w.info.has(reserved)) return std::nullopt;
  const int* first = find_part(in.names, name_table::staff_first_words, w);
  const int* last = find_part(in.names, name_table::staff_last_words, w);
  if (first == nullptr && last == nullptr) return std::nullopt;
  int entry;
  if (first != nullptr && last != nullptr) {
    entry = *first == *last ? *first : ambiguous_entry;
  } else {
    entry = first != nullptr ? *first : *last;
  }
  return make(mention_kind::staff, i, i + 1, entry);
}

// The mention a near-name reading gives for the words from `first`: the one
// name that fits best, or, when several people fit equally well by name (two
// "Rene"s), a person we cannot name, as for an ambiguous first name.
std::optional<mention> near_mention(const scan_input& in, std::size_t first, const near_match& near) {
  const auto& t = in.tokens;
  if (near.result == near_match::outcome::one) {
    std::size_t last = near.next;
    if (near.kind == mention_kind::service && last < t.size() && is_service_suffix(t[last])) ++last;
    if (near.kind == mention_kind::location && last < t.size() && is_location_suffix(t[last])) ++last;
    return make(near.kind, first, last, near.entry);
  }
  if (near.result == near_match::outcome::tie && near.same_kind &&
      near.kind == mention_kind::staff && near.score >= score_part) {
    return make(mention_kind::staff, first, near.next, ambiguous_entry);
  }
  return std::nullopt;
}

// "at the yard", "in harbor yard", "the yard": a place read loosely after its
// preposition or article.
std::optional<mention> near_place_after_word(const scan_input& in, std::size_t i) {
  const auto& t = in.tokens;
  near_place place = near_place::after_article;
  std::size_t j = i + 1;
  if (is_any_word(t[i], {"at", "in", "@"}) || t[i].is_punct("@")) {
    place = near_place::after_preposition;
    if (j < t.size() && t[j].is_word("the")) ++j;
  } else if (!t[i].is_word("the")) {
    return std::nullopt;
  }
  const near_match near = find_near_name(in, j, place, false);
  if (near.result != near_match::outcome::one) return std::nullopt;
  return near_mention(in, i, near);
}

}  // namespace

std::optional<mention> recognise_long_name(const scan_input& in, std::size_t i) {
  if (auto m = location_after_preposition(in, i)) return m;
  // "Sun-hee", "Mar-Lou": a name joined by a hyphen whose first part is also a
  // day or a month word is the listed name, read before any date takes it.
  const auto& words = in.tokens;
  if (i + 2 < words.size() && words[i].kind == token_kind::word &&
      (words[i].info.weekday >= 0 || words[i].info.month >= 0) && words[i + 1].is_punct("-") &&
      words[i + 1].begin == words[i].end && words[i + 2].begin == words[i + 1].end &&
      words[i + 2].kind == token_kind::word) {
    if (const auto staff = match_longest(in.names, in.names.staff, words, i);
        staff && staff->next > i + 1) {
      return make(mention_kind::staff, i, staff->next, staff->entry);
    }
    const near_match near = find_near_name(in, i, near_place::not_allowed);
    if (near.result == near_match::outcome::one && near.kind == mention_kind::staff &&
        near.next > i + 2) {
      return make(mention_kind::staff, i, near.next, near.entry);
    }
  }
  if (auto m = service_after_article(in, i)) return m;
  const auto& t = in.tokens;
  std::optional<mention> best;
  std::size_t best_words = 1;
  const std::pair<const name_list*, mention_kind> lists[] = {
      {&in.names.staff, mention_kind::staff},
      {&in.names.locations, mention_kind::location},
      {&in.names.services, mention_kind::service}};
  for (const auto& [list, kind] : lists) {
    const auto found = match_longest(in.names, *list, t, i);
    if (found && found->words > best_words) {
      best_words = found->words;
      std::size_t last = found->next;
      if (kind == mention_kind::service && last < t.size() && is_service_suffix(t[last])) ++last;
      if (kind == mention_kind::location && last < t.size() && is_location_suffix(t[last])) ++last;
      best = make(kind, i, last, found->entry);
    }
  }
  return best;
}

std::optional<mention> recognise_short_name(const scan_input& in, std::size_t i) {
  const auto& t = in.tokens;
  if (t[i].kind == token_kind::punct) return std::nullopt;
  if (const auto staff = match_longest(in.names, in.names.staff, t, i)) {
    return make(mention_kind::staff, i, staff->next, staff->entry);
  }
  if (const auto service = match_longest(in.names, in.names.services, t, i)) {
    std::size_t last = service->next;
    if (last < t.size() && is_service_suffix(t[last])) ++last;
    return make(mention_kind::service, i, last, service->entry);
  }
  // Without a preposition a place counts only when written exactly as listed,
  // so "the main entrance" is not the location "Main".
  if (const auto location = match_longest(in.names, in.names.locations, t, i)) {
    const auto& listed = in.names.locations.names[static_cast<std::size_t>(location->entry)];
    const auto written = in.text.substr(t[i].begin, t[location->next - 1].end - t[i].begin);
    if (written == listed && !t[i].info.has(reserved)) {
      std::size_t last = location->next;
      if (last < t.size() && is_location_suffix(t[last])) ++last;
      return make(mention_kind::location, i, last, location->entry);
    }
  }
  if (auto m = near_place_after_word(in, i)) return m;
  // A loose reading of the whole name, of a first name with an initial, or of
  // several words ("Marylou", "Sara K", "Jean Luc" for "Jean-Luc") says more
  // than a first name alone.
  const near_match near = find_near_name(in, i, near_place::plain);
  if (near.score >= score_initial ||
      (near.result == near_match::outcome::one && near.next > i + 1)) {
    if (auto m = near_mention(in, i, near)) return m;
  }
  if (auto m = staff_by_part(in, i)) return m;
  return near_mention(in, i, near);
}

}  // namespace ai_shift_parser::rules
