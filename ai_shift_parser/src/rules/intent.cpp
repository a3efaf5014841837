#include "intent.hpp"

#include <string_view>

namespace ai_shift_parser::rules {

namespace {

bool is_any_word(const token& t, std::initializer_list<std::string_view> words) {
  if (t.kind != token_kind::word) return false;
  for (const auto w : words) {
    if (t.same_text(w)) return true;
  }
  return false;
}

bool opens_with_question(const std::vector<token>& t) {
  std::size_t k = 0;
  // Greetings and "can you" do not decide; the word after them does.
  while (k < t.size() && (t[k].kind == token_kind::punct ||
                          is_any_word(t[k], {"hi", "hey", "hello", "ok", "okay", "so", "please",
                                             "can", "could", "would", "you", "u", "me"}))) {
    ++k;
  }
  if (k >= t.size() || t[k].kind != token_kind::word || !t[k].info.has(question)) return false;
  // "can you do Jane Monday": after "you" the word is the verb, not a question.
  const bool after_you = k > 0 && is_any_word(t[k - 1], {"you", "u"});
  return !(after_you && t[k].is_word("do"));
}

bool ends_staff_mention(const scan_result& scanned, std::size_t token_index) {
  for (const auto& m : scanned.mentions) {
    if (m.kind == mention_kind::staff && m.last == token_index) return true;
  }
  return false;
}

bool takes_shifts_away(const scan_input& in, const scan_result& scanned) {
  const auto& t = in.tokens;
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (!scanned.leftover[k]) continue;
    if (t[k].info.has(cancelling)) return true;
    const token* before = k > 0 ? &t[k - 1] : nullptr;
    if (t[k].is_word("off")) {
      if (ends_staff_mention(scanned, k) ||
          (before && (before->possessive ||
                      is_any_word(*before, {"is", "are", "be", "been", "day", "days", "time", "week", "weeks",
                                              "morning", "afternoon", "night"})))) {
        return true;
      }
    }
    if (is_any_word(t[k], {"leave", "holiday", "vacation", "holidays"}) && before &&
        is_any_word(*before, {"on", "annual", "parental", "maternity", "paternity", "sick"})) {
      return true;
    }
  }
  return false;
}

// "the cooks were great today": a comment on a day, naming no time to work.
bool only_remarks(const scan_input& in, const scan_result& scanned) {
  for (const auto& m : scanned.mentions) {
    if (m.kind == mention_kind::time) return false;
  }
  for (std::size_t k = 0; k < in.tokens.size(); ++k) {
    if (scanned.leftover[k] && in.tokens[k].info.has(remark)) return true;
  }
  return false;
}

}  // namespace

bool asks_for_shifts(const scan_input& in, const scan_result& scanned) {
  return !opens_with_question(in.tokens) && !takes_shifts_away(in, scanned) &&
         !only_remarks(in, scanned);
}

}  // namespace ai_shift_parser::rules
