#include "notes.hpp"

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
  return 0;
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
    while (first < last) {
      if (const std::size_t words = filler_phrase_at(t, first, last, true)) {
        first += words;
      } else if (droppable_word(t[first])) {
        ++first;
      } else {
        break;
      }
    }
    while (last > first) {
      if (const std::size_t words = filler_phrase_at(t, first, last, false)) {
        last -= words;
      } else if (droppable_word(t[last - 1])) {
        --last;
      } else {
        break;
      }
    }
    if (first < last) {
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
