/*
 * Builds the word vocabulary once from a text table compiled in, and answers lookups against it.
 * `table_lines` splits the table into role, word and optional meaning. `build_vocabulary` turns
 * each role into `word_info` fields and flags in an open-addressed `word_table`, and collects
 * filler phrases and slip targets into lists in table order. `the_vocabulary` builds this on first
 * use and shares it read-only with `look_up_word`, `day_word_for_slip` and `is_filler_phrase`. A
 * malformed table line throws `std::logic_error` from that first use.
 */
#include "vocabulary.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "name_matching.hpp"
#include "word_hash.hpp"

namespace ai_shift_parser::rules {

namespace {

constexpr std::string_view vocabulary_table =
#include "vocabulary_table.inc"
    ;

// Open addressing keyed by word_hash; a slot with an empty word is free.
class word_table {
 public:
  // Finds or inserts: probing goes linearly from the hash slot and ends at the matching word or a
  // free slot, which the fixed capacity keeps available.
  word_info& operator[](std::string_view word) {
    const std::uint64_t hash = word_hash(word);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      slot& s = slots_[i];
      if (s.word.empty()) {
        s.word = word;
        s.hash = hash;
        return s.info;
      }
      // The hash is compared first, so the string compare only runs on a likely match.
      if (s.hash == hash && s.word == word) return s.info;
    }
  }

  word_info find(std::string_view word, std::uint64_t hash) const {
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const slot& s = slots_[i];
      // A free slot ends the probe chain: the word is absent, and a default `word_info` is
      // returned.
      if (s.word.empty()) return {};
      if (s.hash == hash && s.word == word) return s.info;
    }
  }

 private:
  struct slot {
    std::string_view word;
    std::uint64_t hash = 0;
    word_info info;
  };
  // Room for every vocabulary word (about 450) at under half load.
  static constexpr std::size_t capacity = 2048;
  // capacity is a power of two, so hash & mask equals hash % capacity.
  static constexpr std::size_t mask = capacity - 1;
  std::vector<slot> slots_ = std::vector<slot>(capacity);
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One line of the table: role, the word or phrase, and the meaning after " = ".
struct table_line {
  std::string_view role;
  std::string_view word;
  std::string_view meaning;
};

std::vector<table_line> table_lines() {
  std::vector<table_line> lines;
  std::string_view rest = vocabulary_table;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = trimmed(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Blank lines and lines starting with '#' are skipped.
    if (line.empty() || line.front() == '#') continue;
    const std::size_t gap = line.find_first_of(" \t");
    if (gap == std::string_view::npos) throw std::logic_error("vocabulary line without a word");
    table_line parsed{line.substr(0, gap), trimmed(line.substr(gap)), {}};
    // The meaning is whatever follows the first " = "; without one, the meaning stays empty and
    // the whole rest of the line is the word.
    if (const std::size_t eq = parsed.word.find(" = "); eq != std::string_view::npos) {
      parsed.meaning = trimmed(parsed.word.substr(eq + 3));
      parsed.word = trimmed(parsed.word.substr(0, eq));
    }
    lines.push_back(parsed);
  }
  return lines;
}

int small_number(std::string_view text) {
  int value = 0;
  // Any text after the leading digits is ignored; only a missing number throws.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) throw std::logic_error("vocabulary value is not a number");
  (void)end;
  return value;
}

day_part part_named(std::string_view name) {
  if (name == "morning") return day_part::morning;
  if (name == "midday") return day_part::midday;
  if (name == "evening") return day_part::evening;
  if (name == "night") return day_part::night;
  throw std::logic_error("unknown day part in the vocabulary");
}

struct vocabulary {
  word_table words;
  std::vector<std::string_view> filler_phrases;
  std::vector<std::string_view> slip_targets;  // in table order
};

// Each line's role decides whether the word enters a list or the hash table. A word listed under
// several roles shares one entry, so its flags accumulate.
vocabulary build_vocabulary() {
  vocabulary v;
  for (const auto& line : table_lines()) {
    if (line.role == "phrase") {
      v.filler_phrases.push_back(line.word);
      continue;
    }
    if (line.role == "slip") {
      v.slip_targets.push_back(line.word);
      continue;
    }
    word_info& info = v.words[line.word];
    if (line.role == "weekday" || line.role == "weekdays") {
      // Only the first character of the meaning is the weekday number; the rest can carry the
      // "ambiguous" marker checked below.
      info.weekday = static_cast<std::int8_t>(small_number(line.meaning.substr(0, 1)));
      info.weekday_plural = line.role == "weekdays";
      info.weekday_ambiguous = line.meaning.ends_with("ambiguous");
      info.flags |= reserved | time_word;
    } else if (line.role == "month") {
      info.month = static_cast<std::int8_t>(small_number(line.meaning));
      info.flags |= reserved | time_word;
    } else if (line.role == "number") {
      info.number = static_cast<std::int8_t>(small_number(line.meaning));
      info.flags |= reserved;
    } else if (line.role == "alias") {
      info.meaning = line.meaning;
      info.flags |= reserved;
    } else if (line.role == "daypart" || line.role == "dayparts") {
      const std::string_view by_service = " by service";
      info.part_by_service = line.meaning.ends_with(by_service);
      // A " by service" suffix is cut off before the part name is read, so both forms name the
      // same day_part.
      info.part = part_named(info.part_by_service
                                 ? line.meaning.substr(0, line.meaning.size() - by_service.size())
                                 : line.meaning);
      if (line.role == "dayparts") info.flags |= repeating;
    } else if (line.role == "time") {
      info.flags |= reserved | time_word;
    } else if (line.role == "fragment") {
      info.flags |= time_word;
    } else if (line.role == "reserved") {
      info.flags |= reserved;
    } else if (line.role == "filler") {
      info.flags |= filler | reserved;
    } else if (line.role == "separator") {
      info.flags |= separator;
    } else if (line.role == "question") {
      info.flags |= question;
    } else if (line.role == "cancelling") {
      info.flags |= cancelling | reserved;
    } else if (line.role == "common_name") {
      info.flags |= common_word;
    } else if (line.role == "except") {
      info.flags |= excepting;
    } else if (line.role == "except_after_set") {
      info.flags |= excepting_after_set;
    } else if (line.role == "remark") {
      info.flags |= remark;
    } else if (line.role == "pronoun") {
      info.flags |= pronoun | reserved;
    } else if (line.role == "unit") {
      info.flags |= series_unit;
    } else if (line.role == "verb") {
      info.flags |= opens_instruction;
    } else if (line.role == "kind") {
      info.flags |= shift_kind;
    } else {
      throw std::logic_error("unknown role in the vocabulary");
    }
  }
  return v;
}

// Built once and never changed afterwards.
const vocabulary& the_vocabulary() {
  // A function-local static is initialised once, thread-safely, on first call; an exception from a
  // bad table propagates to that caller.
  static const vocabulary v = build_vocabulary();
  return v;
}

}  // namespace

word_info look_up_word(std::string_view folded_word, std::uint64_t hash) {
  // An empty string is never stored, because an empty word marks a free slot, so it returns
  // default facts without probing.
  if (folded_word.empty()) return {};
  return the_vocabulary().words.find(folded_word, hash);
}

word_info look_up_word(std::string_view folded_word) {
  return look_up_word(folded_word, word_hash(folded_word));
}

std::string_view day_word_for_slip(std::string_view folded_word) {
  std::string_view best;
  std::size_t best_edits = 0;
  for (const auto target : the_vocabulary().slip_targets) {
    // Only targets that start with the same letter are considered.
    if (folded_word.empty() || target.front() != folded_word.front()) continue;
    const std::size_t allowed = allowed_edits(std::max(folded_word.size(), target.size()));
    if (allowed == 0) continue;
    const std::size_t edits = edit_distance(folded_word, target, allowed);
    // An exact match is not a slip, and distances over the allowance are rejected.
    if (edits == 0 || edits > allowed) continue;
    // The strict < keeps the earlier target in table order when two are equally close.
    if (best.empty() || edits < best_edits) {
      best = target;
      best_edits = edits;
    }
  }
  return best;
}

// Phrases are compared whole and exactly against the already-folded text, by a linear scan.
bool is_filler_phrase(std::string_view folded_words) {
  for (const auto phrase : the_vocabulary().filler_phrases) {
    if (phrase == folded_words) return true;
  }
  return false;
}

}  // namespace ai_shift_parser::rules
