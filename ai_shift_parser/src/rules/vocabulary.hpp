// The rules engine's English vocabulary: what a word means to the recognisers.
// The words themselves are data, one fact a line, in vocabulary_table.inc;
// recognisers ask about a token through word_info and never spell weekdays or
// months themselves.
#pragma once

#include <cstdint>
#include <string_view>

namespace ai_shift_parser::rules {

enum word_flag : std::uint32_t {
  reserved = 1u << 0,     // never a first name or surname on its own
  filler = 1u << 1,       // dropped from the edges of notes
  separator = 1u << 2,    // joins two shifts: "and", "then"…
  question = 1u << 3,     // opening a question: "what", "who"…
  cancelling = 1u << 4,   // the request removes rather than books: "cancel"…
  common_word = 1u << 5,  // also an everyday word ("will"): a name only when capitalised
  time_word = 1u << 6,    // part of a date, time or series: never a note by itself
  excepting = 1u << 7,    // "but", "except": takes weekdays out of a set
  repeating = 1u << 8,    // a plural day part ("mornings", "nights"): the weekdays beside it repeat
  remark = 1u << 9,       // comment or news ("great", "closed"): chatter (intent.hpp)
  pronoun = 1u << 10,     // "she", "they": a weekday-like word after it is a verb or noun ("she sat")
  series_unit = 1u << 11,  // a noun counting a series' shifts: "for 6 cleans", "x8 visits"
  opens_instruction = 1u << 12,  // a filler verb that may open an instruction ("do the stock count")
  shift_kind = 1u << 13,   // names the kind of shift after a day part ("supper service", "evening class")
  excepting_after_set = 1u << 14,  // "bar", "apart": takes weekdays out only right after a set of days
};

// Flags that say how an ordinary word is used in a request without making it
// a word of grammar: "cleans", "service", "do" and "bar" stay ordinary words.
inline constexpr std::uint32_t usage_flags =
    series_unit | opens_instruction | shift_kind | excepting_after_set;

// Which half of the day a word points an hour without am/pm to.
enum class day_part : std::int8_t { none, morning, midday, evening, night };

struct word_info {
  std::int8_t weekday = -1;  // Monday = 0 … Sunday = 6
  bool weekday_plural = false;
  bool weekday_ambiguous = false;  // "sat", "sun", "wed": need context
  std::int8_t month = -1;          // January = 1 … December = 12
  std::int8_t number = -1;         // number words: "one" = 1 … "twenty" = 20
  day_part part = day_part::none;
  bool part_by_service = false;  // the part comes from a meal or service ("bar"), not a time word
  std::uint32_t flags = 0;
  // Shorthand or a misspelling: the folded word it stands for ("2moro" ->
  // "tomorrow"); empty otherwise.
  std::string_view meaning;

  bool has(word_flag flag) const { return (flags & flag) != 0; }
  // Whether the word is one of grammar, dates, times or politeness (any flag
  // but a usage flag).
  bool grammar() const { return (flags & ~usage_flags) != 0; }
};

// Facts about a folded (lower-case) word; an unknown word gives an empty info.
word_info look_up_word(std::string_view folded_word);
// The same, for a caller that already holds word_hash(folded_word).
word_info look_up_word(std::string_view folded_word, std::uint64_t hash);

// The day word (a "slip" line of the table) a folded word is a slip of: the
// one fewest edits away, the first in the table on a tie, within
// allowed_edits (name_matching.hpp) and with the same first letter; empty
// when none is. Whether the word stands where a day would is the caller's.
std::string_view day_word_for_slip(std::string_view folded_word);

// Multi-word fillers ("set up", "night shift") dropped from the edges of notes,
// as space-separated folded words.
bool is_filler_phrase(std::string_view folded_words);
inline constexpr int longest_filler_phrase = 3;

}  // namespace ai_shift_parser::rules
