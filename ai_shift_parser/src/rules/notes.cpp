#include "notes.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace ai_shift_parser::rules {

namespace {

struct piece {
  std::size_t first_token;
  std::string text;
  bool after_separator;  // the run opened with a separator
};

bool droppable_word(const token& t) {
  return t.kind == token_kind::punct || t.info.has(filler) || t.info.has(separator);
}

// Length of a filler phrase of 2-3 words starting (forward) or ending (backward) at k.
std::size_t filler_phrase_at(const std::vector<token>& t, std::size_t from, std::size_t to,
                             bool forward) {
  for (std::size_t words = longest_filler_phrase; words >= 2; --words) {
    if (to - from < words) continue;
    const std::size_t start = forward ? from : to - words;
    std::string phrase;
    bool all_words = true;
    for (std::size_t k = start; k < start + words; ++k) {
      if (t[k].kind != token_kind::word) {
        all_words = false;
        break;
      }
      if (!phrase.empty()) phrase += ' ';
      phrase += t[k].text;
    }
    if (all_words && is_filler_phrase(phrase)) return words;
  }
  // "set-up", "sign-up": a two-word phrase written with a hyphen.
  if (to - from >= 3) {
    const std::size_t start = forward ? from : to - 3;
    if (t[start].kind == token_kind::word && t[start + 1].is_punct("-") &&
        t[start + 2].kind == token_kind::word &&
        is_filler_phrase(std::string{t[start].text} + ' ' + std::string{t[start + 2].text})) {
      return 3;
    }
  }
  return 0;
}

bool unknown_word(const token& t) {
  const word_info& w = t.info;
  return t.kind == token_kind::word && !w.grammar() && w.weekday < 0 && w.month < 0 &&
         w.number < 0 && w.part == day_part::none;
}

// Edit distance between a and b when at most `limit`, else limit + 1.
std::size_t bounded_distance(std::string_view a, std::string_view b, std::size_t limit) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t best = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    if (best > limit) return limit + 1;
  }
  return std::min(row[b.size()], limit + 1);
}

// Whether a folded word is, or nearly is, a word of a listed name: a
// misspelled or partial name or place, not an instruction.
bool near_a_listed_name(const name_index& names, std::string_view word) {
  if (word.size() < 3) return false;
  const std::size_t limit = word.size() <= 5 ? 1 : 2;
  for (const name_list* list : {&names.staff, &names.locations, &names.services}) {
    for (const std::string_view name : list->names) {
      std::size_t k = 0;
      while (k < name.size()) {
        while (k < name.size() && !std::isalpha(static_cast<unsigned char>(name[k])) &&
               static_cast<unsigned char>(name[k]) < 0x80) {
          ++k;
        }
        std::size_t end = k;
        std::string folded;
        while (end < name.size() && (std::isalpha(static_cast<unsigned char>(name[end])) ||
                                     static_cast<unsigned char>(name[end]) >= 0x80)) {
          const char c = name[end++];
          folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        }
        if (!folded.empty() && bounded_distance(word, folded, limit) <= limit) return true;
        k = end;
      }
    }
  }
  return false;
}

// Whether the leftover tokens [first, last) carry something for the shift,
// not only what the recognisers could not place: shorthand and politeness,
// pieces of dates and times, or names and places the context lists nowhere
// or that are misspelled. A lone word the vocabulary does not know is one of
// those too.
bool carries_an_instruction(const scan_input& in, std::size_t first, std::size_t last) {
  const auto& t = in.tokens;
  if (last - first == 1 && unknown_word(t[first])) return false;
  for (std::size_t k = first; k < last; ++k) {
    const token& w = t[k];
    if (w.kind != token_kind::word) continue;  // numbers and punctuation
    if (w.info.has(filler) || w.info.has(separator) || w.info.has(time_word)) continue;
    if (w.info.weekday >= 0 || w.info.month >= 0 || w.info.number >= 0) continue;
    // "supper service", "evening class", "early doors": the kind of shift.
    if (w.info.has(shift_kind) && k > first && t[k - 1].info.part != day_part::none) continue;
    // "supper", "close", "nights": they placed the time; "open" also says
    // the shift has nobody yet, which is worth keeping.
    if (w.info.part != day_part::none && !w.info.has(reserved)) continue;
    if (w.capitalised && unknown_word(w)) continue;
    // A word before an article is a verb ("patrol the car park"), even when
    // it is also a word of a listed name.
    const bool before_article =
        k + 1 < last && (t[k + 1].is_word("the") || t[k + 1].is_word("a"));
    if (unknown_word(w) && !before_article && near_a_listed_name(in.names, w.text)) continue;
    return true;
  }
  return false;
}

bool is_clause_mark(const token& t) { return t.is_punct(",") || t.is_punct(";"); }

bool is_article(const token& t) { return t.is_word("the") || t.is_word("a") || t.is_word("an"); }

// Where the fragment opening at `first` ends: the next comma or semicolon, or `last`.
std::size_t fragment_end(const std::vector<token>& t, std::size_t first, std::size_t last) {
  while (first < last && !is_clause_mark(t[first])) ++first;
  return first;
}

// Where a run's text starts once its opening words are dropped: fillers,
// punctuation and filler phrases ("please put … on"), and a fragment closed
// by a comma that carries nothing ("days, check the fire doors"). A filler
// verb stays when an instruction follows it ("do the stock count").
std::size_t trim_front(const scan_input& in, std::size_t first, std::size_t last) {
  const auto& t = in.tokens;
  // Once the words after one verb carry nothing, those after a later one
  // cannot either; asking once keeps the trimming linear.
  bool verb_asked = false;
  while (first < last) {
    if (const std::size_t words = filler_phrase_at(t, first, last, true)) {
      // "set up the private room for the christening": a verb phrase before
      // an article opening an instruction is that instruction's verb.
      const std::size_t after = first + words;
      if (t[first].info.has(opens_instruction) && after < last && is_article(t[after]) &&
          carries_an_instruction(in, after + 1, fragment_end(t, after, last))) {
        break;
      }
      first += words;
      continue;
    }
    if (t[first].info.has(opens_instruction) && !verb_asked) {
      verb_asked = true;
      if (carries_an_instruction(in, first + 1, last)) break;
    }
    // "the wedding cake needs finishing by noon": an article opening an
    // instruction is part of it.
    if (is_article(t[first]) &&
        carries_an_instruction(in, first + 1, fragment_end(t, first, last))) {
      break;
    }
    if (droppable_word(t[first])) {
      ++first;
      continue;
    }
    std::size_t mark = first;
    while (mark < last && !is_clause_mark(t[mark])) ++mark;
    if (mark < last && !carries_an_instruction(in, first, mark)) {
      first = mark + 1;
      continue;
    }
    break;
  }
  return first;
}

// Where a run's text ends once its closing fillers, punctuation and filler
// phrases are dropped, and a last fragment after a comma that carries nothing.
std::size_t trim_back(const scan_input& in, std::size_t first, std::size_t last) {
  const auto& t = in.tokens;
  while (last > first) {
    if (const std::size_t words = filler_phrase_at(t, first, last, false)) {
      last -= words;
      continue;
    }
    // "log every fault in the book": after an article a booking word is a noun.
    const bool noun_after_article = last - first >= 2 && t[last - 1].kind == token_kind::word &&
                                    !is_article(t[last - 1]) && is_article(t[last - 2]);
    if (droppable_word(t[last - 1]) && !noun_after_article) {
      --last;
      continue;
    }
    std::size_t mark = last;
    while (mark > first && !is_clause_mark(t[mark - 1])) --mark;
    if (mark > first && !carries_an_instruction(in, mark, last)) {
      last = mark - 1;
      continue;
    }
    break;
  }
  return last;
}

void append(std::string& to, const std::string& text) {
  if (text.empty()) return;
  if (!to.empty()) to += "; ";
  to += text;
}

// Leftover runs, trimmed, in request order, plus the marked notes.
std::vector<piece> pieces_of(const scan_input& in, const scan_result& scanned) {
  const auto& t = in.tokens;
  std::vector<piece> pieces;
  std::size_t i = 0;
  std::size_t next_mention = 0;
  while (i < t.size()) {
    if (!scanned.leftover[i]) {
      while (next_mention < scanned.mentions.size() && scanned.mentions[next_mention].first <= i) {
        const auto& m = scanned.mentions[next_mention++];
        if (m.kind == mention_kind::notes && !m.text.empty()) {
          pieces.push_back({m.first, m.text, m.first > 0 && t[m.first - 1].info.has(separator)});
        }
      }
      ++i;
      continue;
    }
    std::size_t first = i;
    std::size_t last = i;
    while (last < t.size() && scanned.leftover[last]) ++last;
    i = last;
    const bool after_separator = t[first].info.has(separator);
    const std::size_t run_start = first;
    first = trim_front(in, first, last);
    last = trim_back(in, first, last);
    if (first < last && carries_an_instruction(in, first, last)) {
      const std::size_t begin = t[first].begin;
      pieces.push_back({run_start, std::string{in.text.substr(begin, t[last - 1].end - begin)},
                        after_separator});
    }
  }
  return pieces;
}

}  // namespace

collected_notes collect_notes(const scan_input& in, const scan_result& scanned,
                              const std::vector<clause>& clauses) {
  collected_notes notes;
  notes.per_clause.assign(clauses.size(), std::string{});
  for (auto& p : pieces_of(in, scanned)) {
    if (clauses.empty() || p.first_token < clauses.front().first_token) {
      append(notes.shared, p.text);
      continue;
    }
    std::size_t owner = 0;
    while (owner + 1 < clauses.size() && clauses[owner + 1].first_token <= p.first_token) ++owner;
    const bool trailing = owner + 1 == clauses.size() && p.first_token >= clauses[owner].last_token;
    if (trailing && clauses.size() > 1 && p.after_separator) {
      append(notes.shared, p.text);
    } else {
      append(notes.per_clause[owner], p.text);
    }
  }
  return notes;
}

}  // namespace ai_shift_parser::rules
