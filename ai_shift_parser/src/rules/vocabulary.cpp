#include "vocabulary.hpp"

#include <array>
#include <vector>

#include "word_hash.hpp"

namespace ai_shift_parser::rules {

namespace {

struct weekday_word {
  std::string_view word;
  std::int8_t day;
  bool plural;
  bool ambiguous;
};

constexpr std::array<weekday_word, 29> weekday_words{{
    {"monday", 0, false, false},    {"mon", 0, false, true},       {"mondays", 0, true, false},
    {"mons", 0, true, false},       {"tuesday", 1, false, false},  {"tue", 1, false, false},
    {"tues", 1, false, false},      {"tuesdays", 1, true, false},  {"wednesday", 2, false, false},
    {"wed", 2, false, true},        {"weds", 2, false, false},     {"wednesdays", 2, true, false},
    {"thursday", 3, false, false},  {"thu", 3, false, false},      {"thur", 3, false, false},
    {"thurs", 3, false, false},     {"thursdays", 3, true, false}, {"friday", 4, false, false},
    {"fri", 4, false, false},       {"fridays", 4, true, false},   {"fris", 4, true, false},
    {"saturday", 5, false, false},  {"sat", 5, false, true},       {"saturdays", 5, true, false},
    {"sats", 5, true, false},       {"sunday", 6, false, false},   {"sun", 6, false, true},
    {"sundays", 6, true, false},    {"suns", 6, true, true},
}};

struct month_word {
  std::string_view word;
  std::int8_t month;
};

constexpr std::array<month_word, 24> month_words{{
    {"january", 1},   {"jan", 1},  {"february", 2}, {"feb", 2},  {"march", 3},     {"mar", 3},
    {"april", 4},     {"apr", 4},  {"may", 5},      {"june", 6}, {"jun", 6},       {"july", 7},
    {"jul", 7},       {"august", 8}, {"aug", 8},    {"september", 9}, {"sep", 9},  {"sept", 9},
    {"october", 10},  {"oct", 10}, {"november", 11}, {"nov", 11}, {"december", 12}, {"dec", 12},
}};

constexpr std::array<std::string_view, 21> number_words{
    "zero", "one",    "two",    "three",    "four",     "five",    "six",
    "seven", "eight", "nine",   "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

// Words that carry the request's grammar rather than a name.
constexpr std::array<std::string_view, 76> reserved_words{
    "today",    "tonight",  "tomorrow", "tmrw",     "tmr",      "yesterday", "noon",
    "midday",   "midnight", "morning",  "afternoon", "evening", "night",     "am",
    "pm",       "every",    "each",     "daily",    "weekly",   "monthly",   "fortnightly",
    "biweekly", "fortnight", "week",    "weeks",    "weekday",  "weekdays",  "weekend",
    "weekends", "day",      "days",     "month",    "months",   "until",     "till",
    "til",      "through",  "thru",     "from",     "to",       "at",        "in",
    "on",       "for",      "next",     "this",     "other",    "second",    "alternate",
    "starting", "ending",   "shift",    "shifts",   "visit",    "visits",    "times",
    "occurrences", "sessions", "between", "and",    "then",     "also",      "plus",
    "the",      "a",        "an",       "of",       "with",     "or",        "note",
    "notes",    "nb",       "off",      "sick",     "leave",    "o'clock"};

constexpr std::array<std::string_view, 74> filler_words{
    "please", "pls",     "plz",     "can",       "could",    "would",   "will",     "you",
    "u",      "put",     "schedule", "book",     "add",      "assign",  "create",   "make",
    "need",   "needs",   "needed",  "want",      "get",      "i",       "we",       "me",
    "us",     "a",       "an",      "the",       "on",       "at",      "for",      "from",
    "in",     "to",      "with",    "and",       "then",     "also",    "plus",     "or",
    "of",     "as",      "is",      "are",       "be",       "shift",   "shifts",   "visit",
    "visits", "working", "work",    "works",     "cover",    "covering", "rota",    "roster",
    "new",    "thanks",  "thank",   "hi",        "hello",    "hey",     "ok",       "okay",
    "just",   "booked",  "scheduled", "rostered", "do",      "doing",   "both",     "should",
    "basis",  "by"};

constexpr std::array<std::string_view, 9> separator_words{"and", "then", "also", "plus", "&",
                                                          ",",   ";",    "+",    "."};

constexpr std::array<std::string_view, 24> question_words{
    "what", "whats", "who", "whos", "when", "where", "which", "why",     "how",
    "hows", "is",    "are", "was",  "were", "does",  "do",    "did",    "show",
    "list", "tell",  "display", "anyone", "anybody", "whose"};

constexpr std::array<std::string_view, 9> cancelling_words{
    "cancel", "cancelled", "canceled", "cancelling", "delete", "remove", "unassign", "sick",
    "unschedule"};

// Capitalised words that open a request without naming anyone.
constexpr std::array<std::string_view, 30> not_name_words{
    "urgent",  "asap",    "important", "reminder", "fyi",      "extra",   "another", "same",
    "open",    "overtime", "training", "temp",     "agency",   "holiday", "cover",   "someone",
    "anyone",  "somebody", "nobody",   "staff",    "everyone", "all",     "team",    "one",
    "two",     "need",    "needs",     "pm",       "am",       "ps"};

// First names that are also everyday words; they count as names only when
// written with a capital.
constexpr std::array<std::string_view, 20> common_word_names{
    "will", "bill", "mark", "grace", "rose", "joy", "hope", "faith", "dawn", "ray",
    "art",  "pat",  "sue",  "guy",   "jack", "page", "frank", "summer", "amber", "sky"};

constexpr std::array<std::string_view, 15> filler_phrases{
    "set up",        "can you",        "could you",      "night shift",  "day shift",
    "early shift",   "late shift",     "morning shift",  "evening shift", "afternoon shift",
    "on a weekly basis", "thank you",  "make sure",      "sign up",      "long day"};

// Open addressing keyed by word_hash; a slot with an empty word is free.
class word_table {
 public:
  word_info& operator[](std::string_view word) {
    const std::uint64_t hash = word_hash(word);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      slot& s = slots_[i];
      if (s.word.empty()) {
        s.word = word;
        s.hash = hash;
        return s.info;
      }
      if (s.hash == hash && s.word == word) return s.info;
    }
  }

  word_info find(std::string_view word, std::uint64_t hash) const {
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const slot& s = slots_[i];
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
  // Room for every vocabulary word (about 300) at under half load.
  static constexpr std::size_t capacity = 1024;
  static constexpr std::size_t mask = capacity - 1;
  std::vector<slot> slots_ = std::vector<slot>(capacity);
};

word_table build_word_table() {
  word_table table;
  for (const auto& w : weekday_words) {
    auto& info = table[w.word];
    info.weekday = w.day;
    info.weekday_plural = w.plural;
    info.weekday_ambiguous = w.ambiguous;
    info.flags |= reserved;
  }
  for (const auto& m : month_words) {
    auto& info = table[m.word];
    info.month = m.month;
    info.flags |= reserved;
  }
  for (std::size_t n = 0; n < number_words.size(); ++n) {
    auto& info = table[number_words[n]];
    info.number = static_cast<std::int8_t>(n);
    info.flags |= reserved;
  }
  for (const auto w : reserved_words) table[w].flags |= reserved;
  for (const auto w : filler_words) table[w].flags |= filler | reserved;
  for (const auto w : separator_words) table[w].flags |= separator;
  for (const auto w : question_words) table[w].flags |= question;
  for (const auto w : cancelling_words) table[w].flags |= cancelling | reserved;
  for (const auto w : common_word_names) table[w].flags |= common_word;
  for (const auto w : not_name_words) table[w].flags |= reserved;
  return table;
}

}  // namespace

word_info look_up_word(std::string_view folded_word, std::uint64_t hash) {
  // Built once and never changed afterwards.
  static const word_table table = build_word_table();
  if (folded_word.empty()) return {};
  return table.find(folded_word, hash);
}

word_info look_up_word(std::string_view folded_word) {
  return look_up_word(folded_word, word_hash(folded_word));
}

bool is_filler_phrase(std::string_view folded_words) {
  for (const auto phrase : filler_phrases) {
    if (phrase == folded_words) return true;
  }
  return false;
}

}  // namespace ai_shift_parser::rules
