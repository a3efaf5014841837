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
  if (k >= t.size() || t[k].kind != token_kind::word) return false;
  // "has Florin got the van keys for sat?": an opening "has" or "have" asks
  // when the request ends as a question ("have Tom do sat 9-5" books).
  if (k == 0 && is_any_word(t[k], {"has", "have", "had"})) {
    return !t.empty() && t.back().is_punct("?");
  }
  if (!t[k].info.has(question)) return false;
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

// A word that may be the name of someone the context does not list: a
// capitalised word no vocabulary line knows ("Bob", "Piotr").
bool unknown_capitalised(const token& t) {
  return t.kind == token_kind::word && t.capitalised && t.info.flags == 0 && t.info.weekday < 0 &&
         t.info.month < 0 && t.info.number < 0 && t.info.part == day_part::none;
}

// A person or a listed place the request opens with (after greetings, "can",
// "the"): the subject of what the sentence says. A person the context does
// not list counts too ("Bob was great sat 9-5"). The index of the first token
// after it, or 0 when the request opens otherwise.
std::size_t after_opening_subject(const scan_input& in, const scan_result& scanned) {
  const auto& t = in.tokens;
  std::size_t k = 0;
  while (k < t.size() && scanned.leftover[k] &&
         (t[k].kind == token_kind::punct || t[k].info.has(filler))) {
    ++k;
  }
  if (k >= t.size()) return 0;
  for (const auto& m : scanned.mentions) {
    if (m.first != k) continue;
    const bool subject = m.kind == mention_kind::staff || m.kind == mention_kind::location;
    return subject ? m.last : 0;
  }
  if (!scanned.leftover[k] || !unknown_capitalised(t[k])) return 0;
  ++k;
  if (k < t.size() && scanned.leftover[k] && unknown_capitalised(t[k])) ++k;  // "Bob Jones"
  return k;
}

bool after_staff(const scan_result& scanned, std::size_t token_index) {
  for (const auto& m : scanned.mentions) {
    if (m.kind == mention_kind::staff && m.last == token_index) return true;
  }
  return false;
}

// Words between a subject and what is said of it: "Piotr was brilliant",
// "Kwabena has just swapped".
bool auxiliary(const token& t) {
  return is_any_word(t, {"is", "was", "has", "had", "have", "been", "just", "still", "already",
                         "also", "now"});
}

// Past forms that still book: "Jane booked for sat 9-5".
bool books_in_past_form(const token& t) {
  return is_any_word(t, {"booked", "rostered", "scheduled", "needed", "required", "confirmed",
                         "assigned", "covered", "pencilled", "penciled", "added"});
}

// "Sam dropped the keys off sat", "Ola locked up fri": a regular past form
// right after the person says what happened, not what to work. Irregular
// ones ("left", "forgot") are remark words of the vocabulary.
bool regular_past_form(const token& t) {
  return t.kind == token_kind::word && !t.capitalised && t.info.flags == 0 && t.text.size() >= 5 &&
         t.text.ends_with("ed") && !books_in_past_form(t);
}

// "can't", "won't", "cannot": a verb that says what will not be.
bool negative_verb(const token& t) {
  return t.kind == token_kind::word &&
         (is_any_word(t, {"cannot", "cant", "wont", "isnt", "didnt", "doesnt", "hasnt", "wasnt",
                          "couldnt"}) ||
          t.text.ends_with("n't"));
}

// "Piotr was brilliant on waking night sat 10-7", "Northgate Mall closes at 6
// on sun", "Sports Centre has no power till 3pm", "Ahmed can't do sat 10-6":
// right after the person or place it opens with, the sentence reports (a
// remark, news, or a negation) instead of assigning work; a time in it is
// the time of the news. A bare "not" is no report: "Sam not tomorrow, Jane
// 9-5" still books Jane.
bool reports_on_subject(const scan_input& in, const scan_result& scanned) {
  const std::size_t subject_end = after_opening_subject(in, scanned);
  if (subject_end == 0) return false;
  const auto& t = in.tokens;
  std::size_t k = subject_end;
  while (k < t.size() && scanned.leftover[k] && auxiliary(t[k]) && !t[k].info.has(remark)) ++k;
  if (k >= t.size() || !scanned.leftover[k]) return false;
  const bool negated = negative_verb(t[k]) ||
                       (k > subject_end && is_any_word(t[k], {"not", "no", "never"}));
  return t[k].info.has(remark) || negated ||
         (k == subject_end && after_staff(scanned, subject_end) && regular_past_form(t[k]));
}

// After "is" or "has", words that still book: "Jane is on tomorrow", "Sam is
// working sat", "Priya is in at 9".
bool books_after_copula(const token& t) {
  return is_any_word(t, {"on", "in", "at", "working", "doing", "covering", "booked", "scheduled",
                         "rostered", "needed", "down", "going", "to"});
}

// "Nkechi is training the new kp on sat", "Station Road has no hot water till
// thu": a person or place, then "is" or "has" and something other than work,
// with no time anywhere.
bool states_about_subject(const scan_input& in, const scan_result& scanned) {
  const std::size_t k = after_opening_subject(in, scanned);
  if (k == 0 || k + 1 >= in.tokens.size()) return false;
  const auto& t = in.tokens;
  const bool copula = is_any_word(t[k], {"is", "was", "has", "had"});
  return copula && scanned.leftover[k] && scanned.leftover[k + 1] &&
         !books_after_copula(t[k + 1]);
}

bool names_a_time(const scan_result& scanned) {
  for (const auto& m : scanned.mentions) {
    if (m.kind == mention_kind::time) return true;
  }
  return false;
}

// "the cooks were great today", "Jean handed in his notice today": a comment
// or news on a day, naming no time to work.
bool only_remarks(const scan_input& in, const scan_result& scanned) {
  for (std::size_t k = 0; k < in.tokens.size(); ++k) {
    if (scanned.leftover[k] && in.tokens[k].info.has(remark)) return true;
  }
  return false;
}

// "well done Sinéad on the door fri night", "thanks to Luis for covering
// reception on mon", "great job on the deep clean tues Ana": a request that
// opens with praise or thanks for work is about work done.
bool opens_with_praise(const std::vector<token>& t) {
  std::size_t k = 0;
  while (k < t.size() && (t[k].kind == token_kind::punct ||
                          is_any_word(t[k], {"hi", "hey", "oh", "and", "a", "big"}))) {
    ++k;
  }
  if (k + 1 >= t.size()) return false;
  const token& first = t[k];
  const token& second = t[k + 1];
  return (is_any_word(first, {"well"}) && is_any_word(second, {"done"})) ||
         (is_any_word(first, {"great", "good", "nice", "brilliant", "fab", "amazing"}) &&
          is_any_word(second, {"job", "work", "stuff"})) ||
         (is_any_word(first, {"thanks", "thank", "cheers", "kudos", "ta"}) &&
          is_any_word(second, {"to"})) ||
         (is_any_word(first, {"shout", "shoutout"}) && is_any_word(second, {"out", "to"}));
}

}  // namespace

request_intent read_intent(const scan_input& in, const scan_result& scanned) {
  if (opens_with_question(in.tokens)) return request_intent::question;
  if (takes_shifts_away(in, scanned)) return request_intent::takes_shifts_away;
  if (reports_on_subject(in, scanned)) return request_intent::report;
  if (!names_a_time(scanned)) {
    if (only_remarks(in, scanned) || opens_with_praise(in.tokens)) return request_intent::remark;
    if (states_about_subject(in, scanned)) return request_intent::report;
  }
  return request_intent::books;
}

}  // namespace ai_shift_parser::rules
