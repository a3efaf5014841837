#include "near_names.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "name_matching.hpp"
#include "vocabulary.hpp"
#include "word_hash.hpp"

namespace ai_shift_parser::rules {

namespace {

constexpr std::size_t max_query_words = 3;
// The fewest letters that may stand for a place by the start of its name.
constexpr std::size_t min_typed_start = 4;
constexpr std::size_t max_word_bytes = 64;
// Tied names kept to tell "one name listed twice" from "two names".
constexpr std::size_t max_tied = 8;

// The request words at one token, in loose form.
struct query {
  std::size_t first = 0;  // token of the first word
  std::size_t words = 0;
  // Loose words, back to back; only the bytes written are read.
  std::array<char, max_query_words * max_word_bytes> buffer;
  std::array<std::string_view, max_query_words> loose{};
  std::array<std::string_view, max_query_words> folded{};  // the tokens' own text
  std::array<std::size_t, max_query_words> next{};         // token after word k
  // The first word is a vocabulary word ("night"): it may open a name of
  // several words ("night suport") but is no name alone.
  bool first_known = false;

  // Words 0..k (inclusive) run together: "mary lou" -> "marylou".
  std::string_view joined(std::size_t k) const {
    return {buffer.data(), static_cast<std::size_t>(loose[k].data() + loose[k].size() - buffer.data())};
  }

  std::array<std::uint64_t, max_query_words> joined_masks{};  // byte_mask of joined(k)

  // word_stem of loose[k], worked out on first use and kept for every listed
  // name this query is scored against.
  std::string_view stem(std::size_t k) const {
    if ((stems_known & (1u << k)) == 0) {
      stems[k] = word_stem(loose[k]);
      stems_known |= 1u << k;
    }
    return stems[k];
  }

 private:
  mutable std::array<std::string_view, max_query_words> stems{};
  mutable unsigned stems_known = 0;
};

// A listed name's loose parts with their byte masks and stems
// (name_index::loose_masks, loose_stems).
struct listed_parts {
  std::span<const std::string_view> parts;
  std::span<const std::uint64_t> masks;
  std::span<const std::string_view> stems;
};

bool known_word(const token& t) {
  return t.info.grammar() || t.info.weekday >= 0 || t.info.month >= 0 || t.info.number >= 0;
}

// Punctuation that may stand inside a written name ("Mary-Lou", "O' Brien").
bool is_inner_punct(const token& t) { return t.is_punct("-") || t.is_punct("'"); }

bool read_query(const std::vector<token>& t, std::size_t i, query& q) {
  std::size_t used = 0;
  std::size_t k = i;
  while (q.words < max_query_words && k < t.size() && t[k].kind == token_kind::word) {
    const std::string_view text = t[k].text;
    if (text.size() > max_word_bytes) break;
    const std::size_t length = write_loose(text, q.buffer.data() + used);
    if (length == 0) break;
    q.loose[q.words] = {q.buffer.data() + used, length};
    q.joined_masks[q.words] = (q.words == 0 ? 0 : q.joined_masks[q.words - 1]) | byte_mask(q.loose[q.words]);
    q.folded[q.words] = text;
    used += length;
    q.next[q.words] = k + 1;
    ++q.words;
    ++k;
    if (k + 1 < t.size() && is_inner_punct(t[k]) && t[k + 1].kind == token_kind::word) ++k;
  }
  return q.words > 0;
}

// A surname's initial, or its first few letters, after a first name: "K",
// "K." or "Kh" ("a" and "i" read as words unless capitalised; a longer word
// the vocabulary knows is no initial). Returns the token after it, or 0.
constexpr std::size_t longest_initial = 3;

std::size_t initial_after(const std::vector<token>& t, std::size_t k, std::string_view& letters) {
  if (k >= t.size() || t[k].kind != token_kind::word || t[k].text.empty() ||
      t[k].text.size() > longest_initial) {
    return 0;
  }
  for (const char c : t[k].text) {
    if (c < 'a' || c > 'z') return 0;
  }
  if (known_word(t[k]) && (!t[k].capitalised || t[k].text.size() > 1)) return 0;
  letters = t[k].text;
  std::size_t next = k + 1;
  if (next < t.size() && t[next].is_punct(".") && t[next].begin == t[k].end) ++next;
  return next;
}

std::size_t joined_length(std::span<const std::string_view> parts) {
  std::size_t n = 0;
  for (const auto p : parts) n += p.size();
  return n;
}

bool equals_joined(std::string_view text, std::span<const std::string_view> parts) {
  if (text.size() != joined_length(parts)) return false;
  for (const auto p : parts) {
    if (!text.starts_with(p)) return false;
    text.remove_prefix(p.size());
  }
  return true;
}

// 0 when `written` is not a misspelling of `listed` within the allowance.
// The masks are the two words' byte_mask.
std::size_t misspelling(std::string_view written, std::string_view listed,
                        std::uint64_t written_mask, std::uint64_t listed_mask) {
  if (written.empty() || listed.empty() || written[0] != listed[0] || written == listed) return 0;
  const std::size_t limit = allowed_edits(std::min(written.size(), listed.size()));
  if (limit == 0) return 0;
  if (masks_too_far(written_mask, listed_mask, limit)) return 0;
  const std::size_t edits = edit_distance(written, listed, limit);
  return edits <= limit ? edits : 0;
}

// Whether `longer` is `shorter` with one letter typed twice ("hanna" for
// "hana", "phillip" for "philip").
bool doubled_letter_slip(std::string_view longer, std::string_view shorter) {
  if (longer.size() != shorter.size() + 1) return false;
  std::size_t p = 0;
  while (p < shorter.size() && longer[p] == shorter[p]) ++p;
  if (p == 0 || longer[p] != longer[p - 1]) return false;
  return longer.substr(p + 1) == shorter.substr(p);
}

// Capitalised where a sentence does not begin: the writer means a name.
bool written_like_a_name(const std::vector<token>& t, std::size_t k) {
  return t[k].capitalised && k > 0 && !t[k - 1].is_punct(".") && !t[k - 1].is_punct("!") &&
         !t[k - 1].is_punct("?");
}

// A slip in a four-letter first name or surname, which the general allowance
// leaves alone: one edit, when the word is written like a name (capitalised
// inside a sentence) or the slip is a letter typed twice or once too few
// ("Hanna" for "Hana", "hanna" too).
// 0 when it is none.
std::size_t short_name_slip(std::string_view written, std::string_view listed, bool capitalised) {
  if (std::min(written.size(), listed.size()) != 4 || written[0] != listed[0]) return 0;
  if (edit_distance(written, listed, 1) != 1) return 0;
  return capitalised || doubled_letter_slip(written, listed) || doubled_letter_slip(listed, written)
             ? 1
             : 0;
}

// Stems of two word forms that agree, also when one doubles its last
// consonant before an ending ("patroll" from "patrolling" and "patrol").
bool same_stem(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (a.size() < b.size()) std::swap(a, b);
  return a.size() == b.size() + 1 && a.starts_with(b) && a.back() == a[a.size() - 2];
}

// "late swim", "family swim": the word ends a phrase of the vocabulary that
// names a session, which no part of a service's name ("Swim Teacher") takes.
bool ends_a_session_phrase(const std::vector<token>& t, std::size_t k) {
  if (k == 0 || t[k - 1].kind != token_kind::word) return false;
  std::array<char, 64> buffer{};
  const std::string_view before = t[k - 1].text;
  const std::string_view word = t[k].text;
  if (before.size() + word.size() + 1 > buffer.size()) return false;
  before.copy(buffer.data(), before.size());
  buffer[before.size()] = ' ';
  word.copy(buffer.data() + before.size() + 1, word.size());
  return is_filler_phrase({buffer.data(), before.size() + word.size() + 1});
}

struct scored {
  int score = 0;
  std::size_t next = 0;

  void consider(int candidate, std::size_t after) {
    if (candidate > score || (candidate == score && after > next)) {
      score = candidate;
      next = after;
    }
  }
};

// Usual abbreviations of the words of place names ("Main St").
constexpr std::pair<std::string_view, std::string_view> place_abbreviations[] = {
    {"st", "street"}, {"st", "saint"},    {"rd", "road"},     {"ave", "avenue"},
    {"ln", "lane"},   {"sq", "square"},   {"ctr", "centre"},  {"ctr", "center"},
    {"hse", "house"}, {"bldg", "building"}, {"hosp", "hospital"}, {"pk", "park"},
};
constexpr std::size_t longest_place_abbreviation = [] {
  std::size_t longest = 0;
  for (const auto& entry : place_abbreviations) longest = std::max(longest, entry.first.size());
  return longest;
}();

bool same_name_word(std::string_view written, std::string_view listed, bool place) {
  if (written == listed) return true;
  if (!place) return false;
  // A possessive written without its apostrophe: "St Marys" for "St. Mary's".
  if (written.size() == listed.size() + 1 && written.back() == 's' && written.starts_with(listed)) {
    return true;
  }
  if (written.size() > longest_place_abbreviation) return false;
  for (const auto& [short_form, word] : place_abbreviations) {
    if (written == short_form && listed == word) return true;
  }
  return false;
}

// Whether request words 0..length-1 are the listed parts from `from` on, word
// for word.
bool same_words(const query& q, std::span<const std::string_view> parts, std::size_t from,
                std::size_t length, bool place) {
  for (std::size_t j = 0; j < length; ++j) {
    if (!same_name_word(q.loose[j], parts[from + j], place)) return false;
  }
  return true;
}

// Whether a word starts a listed name of any kind: "canal" of "Canal St".
bool starts_a_listed_name(const name_index& names, const token& w) {
  const std::uint64_t hash = extend_sequence_hash(empty_sequence_hash, w.hash);
  for (const name_table table :
       {name_table::staff_keys, name_table::location_keys, name_table::service_keys}) {
    if (find_key(names, table, {&w.text, 1}, hash) != nullptr) return true;
  }
  return false;
}

// A place or a part of a name read without its preposition must stand as a
// name would: not after an article ("the main entrance" is not "Main") and
// not before an ordinary lower-case word ("the pool water"); a word that
// starts another listed name is no ordinary word ("KP canal st sun").
bool stands_alone(const name_index& names, const std::vector<token>& t, const query& q,
                  std::size_t after, bool after_article) {
  if (!after_article && q.first > 0 &&
      (t[q.first - 1].is_word("the") || t[q.first - 1].is_word("a") || t[q.first - 1].is_word("an"))) {
    return false;
  }
  return !(after < t.size() && t[after].kind == token_kind::word && !known_word(t[after]) &&
           !t[after].capitalised && !starts_a_listed_name(names, t[after]));
}

scored score_name(const name_index& names, const std::vector<token>& t, const query& q,
                  const listed_parts& listed, mention_kind kind, near_place places) {
  scored best;
  const std::span<const std::string_view> parts = listed.parts;
  const std::size_t m = parts.size();
  if (m == 0) return best;
  const bool place = kind == mention_kind::location;
  const bool service = kind == mention_kind::service;
  // Readings of a place, and of part of a service, that need the words to
  // stand as a name.
  const auto guarded = [&](int score, std::size_t after) {
    if (place && places != near_place::after_preposition &&
        !stands_alone(names, t, q, after, places == near_place::after_article)) {
      return;
    }
    best.consider(score, after);
  };
  // The whole name, as one word or several, with or without the spaces.
  std::array<char, max_edit_length> whole_buffer{};
  std::string_view whole;
  std::uint64_t whole_mask = 0;
  if (joined_length(parts) <= whole_buffer.size()) {
    std::size_t used = 0;
    for (const auto p : parts) {
      p.copy(whole_buffer.data() + used, p.size());
      used += p.size();
    }
    whole = {whole_buffer.data(), used};
    for (const auto mask : listed.masks) whole_mask |= mask;
  }
  // Places and services by part: any run of their words, after "the" only
  // the run that ends the name ("the yard" for "Harbour Yard").
  const bool by_part = m >= 2 && (service || place);
  const std::size_t first_part = 0;
  for (std::size_t k = q.first_known ? 1 : 0; k < q.words; ++k) {
    const std::string_view written = q.joined(k);
    const std::size_t after = q.next[k];
    if (equals_joined(written, parts) || (k + 1 == m && same_words(q, parts, 0, m, place))) {
      guarded(score_joined, after);
    }
    if (!whole.empty()) {
      if (const std::size_t edits = misspelling(written, whole, q.joined_masks[k], whole_mask)) {
        guarded(score_spelling - 10 * static_cast<int>(edits), after);
      }
    }
    // Several words of a longer staff name that start or end it: two given
    // names ("Rosa Maria" for "Rosa María Delgado"), a surname with its
    // particles ("de la Cruz").
    if (kind == mention_kind::staff && k >= 1 && k + 1 < m &&
        (same_words(q, parts, 0, k + 1, false) || same_words(q, parts, m - k - 1, k + 1, false))) {
      best.consider(score_words, after);
    }
    if (kind == mention_kind::staff && m >= 2) {
      for (const std::size_t end : {std::size_t{0}, m - 1}) {
        const std::string_view part = parts[end];
        if (written == part) best.consider(score_part, after);
        std::size_t edits = misspelling(written, part, q.joined_masks[k], listed.masks[end]);
        if (edits == 0 && k == 0) edits = short_name_slip(written, part, written_like_a_name(t, q.first));
        if (edits == 0 && k == 0 && part == parts.front() && same_name_sound(written, part)) {
          edits = 1;  // "Hollie" for "Holly", "Steven" for "Stephen"
        }
        if (edits != 0) best.consider(score_spelling - 10 * static_cast<int>(edits), after);
      }
      std::string_view letters;
      if (written == parts.front()) {
        const std::size_t end = initial_after(t, after, letters);
        if (end != 0 && parts.back().starts_with(letters)) best.consider(score_initial, end);
      }
    }
    if (by_part) {
      const auto part_reading = [&](int score) {
        // "spin class", "swim lesson": the activity names the instructor's
        // service, so a noun of the work after the part leaves it standing.
        const bool work_noun_after = after < t.size() && t[after].info.has(series_unit);
        if (service && !work_noun_after && !stands_alone(names, t, q, after, true)) return;
        if (service && k == 0 && ends_a_session_phrase(t, q.first)) return;
        guarded(score, after);
      };
      const std::size_t length = k + 1;
      for (std::size_t j = first_part; j < m; ++j) {
        // After "the", the run that ends the name ("the yard") or, of four
        // letters or more, the one that starts it ("the marina").
        if (place && places == near_place::after_article && j + length != m &&
            !(j == 0 && q.joined(k).size() >= min_typed_start)) {
          continue;
        }
        if (j + length <= m && length < m && same_words(q, parts, j, length, place)) {
          part_reading(score_name_part);
        }
        if (k == 0) {
          if (const std::size_t edits =
                  misspelling(written, parts[j], q.joined_masks[k], listed.masks[j])) {
            part_reading(score_spelling - 10 * static_cast<int>(edits));
          }
        }
      }
      // A service by the initials of its words ("KP" for "Kitchen Porter").
      if (service && k == 0 && written.size() == m) {
        bool initials = true;
        for (std::size_t j = 0; j < m && initials; ++j) initials = written[j] == parts[j].front();
        if (initials) part_reading(score_name_part);
      }
      // A service by another form of one of its words, the job for the work
      // ("waitress" or "waiter" for "Waiting Staff", "cooking" for "Line
      // Cook"): one written word, with its own ending.
      if (service && k == 0 && !q.first_known) {
        const std::string_view stem = q.stem(0);
        for (std::size_t j = 0; j < m; ++j) {
          if (written != parts[j] && stem != written && stem.size() >= min_typed_start &&
              stem == listed.stems[j]) {
            part_reading(score_word_form);
          }
        }
      }
    }
  }
  // The start of a one-word place, typed as a word of four letters or more
  // after "the", "at" or "in": "the quay" for "Quayside".
  if (place && m == 1 && places != near_place::plain && !q.first_known &&
      q.loose[0].size() >= min_typed_start && q.loose[0].size() < parts[0].size() &&
      parts[0].starts_with(q.loose[0])) {
    guarded(score_name_part, q.next[0]);
  }
  // Another form of a service's words: each word as listed, the last one by
  // stem and written with an ending of its own ("cooks", "gardening"), or bare
  // after the listed words before it ("window clean", "swim teach"). A bare
  // verb alone is left alone: "deep clean" is not the service "Cleaning".
  if (service && m <= q.words && !(q.first_known && m == 1)) {
    bool leading_equal = true;
    for (std::size_t j = 0; j + 1 < m && leading_equal; ++j) leading_equal = q.loose[j] == parts[j];
    const std::string_view last = q.loose[m - 1];
    const std::string_view stem = q.stem(m - 1);
    if (leading_equal && last != parts[m - 1] && (stem != last || m >= 2) &&
        same_stem(stem, listed.stems[m - 1])) {
      best.consider(score_form, q.next[m - 1]);
    }
  }
  return best;
}

struct candidate {
  mention_kind kind;
  int entry;
  std::size_t next;
  std::span<const std::string_view> parts;
};

bool same_parts(std::span<const std::string_view> a, std::span<const std::string_view> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k] != b[k]) return false;
  }
  return true;
}

}  // namespace

near_match find_near_name(const scan_input& in, std::size_t i, near_place places,
                          bool people_and_services) {
  near_match result;
  const auto& t = in.tokens;
  const name_index& names = in.names;
  const std::size_t listed =
      names.staff.names.size() + names.locations.names.size() + names.services.names.size();
  if (listed == 0 || listed > max_near_names) return result;
  if (i >= t.size() || t[i].kind != token_kind::word) return result;
  query q;
  q.first = i;
  q.first_known = known_word(t[i]);
  if (!read_query(t, i, q) || (q.first_known && q.words < 2)) return result;

  // In the order the exact matches prefer: staff, then services, then places.
  struct list_kind {
    const name_list* list;
    mention_kind kind;
  };
  const list_kind lists[] = {{&names.staff, mention_kind::staff},
                             {&names.services, mention_kind::service},
                             {&names.locations, mention_kind::location}};
  const auto first_letter = static_cast<unsigned>(static_cast<unsigned char>(q.loose[0].front()) & 63u);
  int best = 0;
  std::array<candidate, max_tied> tied;  // only the first tied_count are read
  std::size_t tied_count = 0;  // may exceed max_tied; the first max_tied are kept
  for (const auto& [list, kind] : lists) {
    if (kind == mention_kind::location ? places == near_place::not_allowed : !people_and_services) {
      continue;
    }
    // Names none of whose parts begins with the first letter cannot score.
    for (const std::uint32_t n : entries_with_initial(*list, first_letter)) {
      const auto parts = loose_parts_of(names, *list, n);
      const std::size_t at = list->part_start[n];
      const listed_parts listed{parts, {names.loose_masks.data() + at, parts.size()},
                                {names.loose_stems.data() + at, parts.size()}};
      const scored s = score_name(names, t, q, listed, kind, places);
      if (s.score == 0 || s.score < best) continue;
      // Runs of a name's words: the name that takes more of the request's
      // words is the one meant ("Fernhill Tennis" beside "Fernhill Pool").
      const bool longer_run = s.score == best && best == score_name_part && tied_count > 0 &&
                              s.next > tied[0].next;
      if (s.score == best && best == score_name_part && tied_count > 0 && s.next < tied[0].next) {
        continue;
      }
      if (s.score > best || longer_run) {
        best = s.score;
        tied_count = 0;
      }
      // A name listed again (in this list or another) is the name already kept.
      bool again = false;
      for (std::size_t k = 0; k < std::min(tied_count, max_tied) && !again; ++k) {
        again = same_parts(tied[k].parts, parts);
      }
      if (again) continue;
      if (tied_count < max_tied) tied[tied_count] = {kind, static_cast<int>(n), s.next, parts};
      ++tied_count;
    }
  }
  if (tied_count == 0) return result;
  result.score = best;
  result.kind = tied[0].kind;
  result.next = tied[0].next;
  if (tied_count == 1) {
    result.result = near_match::outcome::one;
    result.entry = tied[0].entry;
    return result;
  }
  result.result = near_match::outcome::tie;
  result.same_kind = tied_count <= max_tied;
  for (std::size_t k = 0; k < std::min(tied_count, max_tied); ++k) {
    result.same_kind = result.same_kind && tied[k].kind == result.kind;
    result.next = std::max(result.next, tied[k].next);
  }
  return result;
}

}  // namespace ai_shift_parser::rules
