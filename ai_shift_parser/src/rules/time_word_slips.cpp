#include "time_word_slips.hpp"

#include "name_matching.hpp"
#include "word_hash.hpp"

namespace ai_shift_parser::rules {

namespace {

// Shortest word a slip is looked for in; shorter ones allow no edit anyway.
constexpr std::size_t shortest_slip = 5;

bool unknown_word(const token& t) {
  return t.kind == token_kind::word && t.info.flags == 0 && t.info.weekday < 0 &&
         t.info.month < 0 && t.info.number < 0 && t.info.part == day_part::none &&
         t.text.size() >= shortest_slip && is_loose(t.text);
}

bool day_or_time_word(const token& t) {
  return t.kind == token_kind::word && (t.info.weekday >= 0 || t.info.has(time_word));
}

// Whether the token before k ends a time: a word like "am" or "until", or the
// second number of a range ("9-5 weekdys") or one with minutes ("7:30").
bool time_before(const std::vector<token>& t, std::size_t k) {
  if (k == 0) return false;
  const token& before = t[k - 1];
  if (day_or_time_word(before)) return true;
  return before.kind == token_kind::number &&
         (before.minutes >= 0 || (k >= 2 && t[k - 2].is_punct("-")));
}

bool near_a_listed_part(const name_index& names, std::string_view word) {
  for (const auto part : names.loose_parts) {
    if (edit_distance(word, part, 1) <= 1) return true;
  }
  return false;
}

}  // namespace

void read_slips_in_day_words(std::vector<token>& tokens, const name_index& names) {
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    token& t = tokens[k];
    if (!unknown_word(t) || (k == 0 && t.capitalised)) continue;
    // A time beside a day ("satrday 7-3", "9-5 weekdys"); a lone number
    // before the word counts it instead ("make 40 sundaes").
    const bool placed = time_before(tokens, k) ||
                        (k + 1 < tokens.size() && (tokens[k + 1].kind == token_kind::number ||
                                                   day_or_time_word(tokens[k + 1])));
    if (!placed) continue;
    const std::string_view day = day_word_for_slip(t.text);
    if (day.empty() || near_a_listed_part(names, t.text)) continue;
    t.text = day;
    t.hash = word_hash(t.text);
    t.info = look_up_word(t.text, t.hash);
  }
}

}  // namespace ai_shift_parser::rules
