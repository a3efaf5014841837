/*
 * Calls the C entry points the way a host does. take copies each ai_text out, frees it, and
 * records whether data was null and whether a NUL follows the reported length. The tests pin the
 * exact JSON for simple requests. They check that invalid UTF-8 or an unusable today gives an
 * empty owned text, not null, and that an unreadable context still yields times and dates. Large
 * or odd input must parse as JSON whose draft values are all strings, and numeric dates must
 * follow LC_ALL as read on each call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ai_shift_parser.h"
#include "civil_date.hpp"

namespace {

using json = nlohmann::json;

// Most tests use these lists, where "Jane" and "Sam" resolve to the full names listed.
const std::string context =
    R"({"locations":["Downtown"],"serviceTypes":["Cleaning"],"staff":["Jane Smith","Sam Lee"]})";

struct answer {
  std::string text;
  bool null_data = false;
  bool terminated = false;
};

// Copies an answer out and releases it, as a host would.
answer take(ai_text t) {
  answer a;
  // Null is recorded first, because data must not be read when it is null.
  a.null_data = t.data == nullptr;
  if (t.data != nullptr) {
    a.text.assign(t.data, t.len);
    // Reads the byte just past len, which must be the NUL terminator.
    a.terminated = t.data[t.len] == '\0';
  }
  // The bytes are copied before the free, because the answer owns them.
  ai_text_free(t);
  return a;
}

// Passes each text as a pointer with an explicit size, so texts with an embedded NUL, or with no
// trailing NUL, reach the API unchanged.
answer schedule_on(std::string_view today, std::string_view request,
                   std::string_view ctx = context) {
  return take(parse_schedule_nl_on_date(today.data(), today.size(), request.data(),
                                        request.size(), ctx.data(), ctx.size()));
}

answer shift_on(std::string_view today, std::string_view request, std::string_view ctx = context) {
  return take(parse_shift_nl_on_date(today.data(), today.size(), request.data(), request.size(),
                                     ctx.data(), ctx.size()));
}

TEST(c_abi, is_available_whenever_loaded) { EXPECT_TRUE(ai_is_available()); }

TEST(c_abi, answers_are_owned_nul_terminated_json) {
  // Today is 2026-12-14, so "tomorrow" is 2026-12-15. The absent serviceTypeName, rrule and notes
  // keys are left out.
  const answer schedule = schedule_on("2026-12-14", "Jane tomorrow 9-5 at Downtown");
  ASSERT_FALSE(schedule.null_data);
  EXPECT_TRUE(schedule.terminated);
  EXPECT_EQ(schedule.text,
            R"({"shifts":[{"staffName":"Jane Smith","locationName":"Downtown","startTime":"09:00",)"
            R"("endTime":"17:00","date":"2026-12-15"}]})");
  // A weekly series carries an rrule and no date, and "10-2" is read as 10:00 to 14:00.
  const answer shift = shift_on("2026-12-14", "Sam every Saturday 10-2 for Cleaning");
  EXPECT_TRUE(shift.terminated);
  EXPECT_EQ(shift.text,
            R"({"staffName":"Sam Lee","serviceTypeName":"Cleaning","startTime":"10:00",)"
            R"("endTime":"14:00","rrule":"FREQ=WEEKLY;BYDAY=SA"})");
}

TEST(c_abi, a_request_without_shifts_is_an_empty_schema_not_an_empty_answer) {
  // A question books nothing: the schedule gives an empty array and the single draft gives "{}".
  EXPECT_EQ(schedule_on("2026-12-14", "what's on tomorrow?").text, R"({"shifts":[]})");
  EXPECT_EQ(shift_on("2026-12-14", "what's on tomorrow?").text, "{}");
  EXPECT_EQ(schedule_on("2026-12-14", "").text, R"({"shifts":[]})");
}

TEST(c_abi, empty_answers_are_empty_owned_texts) {
  struct row {
    const char* what;
    std::string today;
    std::string request;
    std::string ctx;
  };
  // Each row has invalid UTF-8 in the request or context, or a today that is impossible, not ISO
  // or empty; both entry points must give an empty text that is non-null and NUL-terminated.
  const row rows[] = {
      {"lone continuation byte", "2026-12-14", "Jane \x80 9-5", context},
      {"truncated sequence", "2026-12-14", "Jane 9-5 \xE2\x80", context},
      {"overlong slash", "2026-12-14", "Jane \xC0\xAF", context},
      {"surrogate", "2026-12-14", "Jane \xED\xA0\x80", context},
      {"beyond U+10FFFF", "2026-12-14", "\xF4\x90\x80\x80", context},
      {"byte 0xFF", "2026-12-14", "\xFF", context},
      {"bad context", "2026-12-14", "Jane 9-5", "{\"staff\":[\"Jane \xC3\"]}"},
      {"bad today", "2026-02-30", "Jane 9-5", context},
      {"today not ISO", "14/12/2026", "Jane 9-5", context},
      {"empty today", "", "Jane 9-5", context},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    for (const answer& a : {schedule_on(r.today, r.request, r.ctx), shift_on(r.today, r.request, r.ctx)}) {
      EXPECT_TRUE(a.text.empty());
      EXPECT_FALSE(a.null_data);
      EXPECT_TRUE(a.terminated);
    }
  }
}

TEST(c_abi, null_inputs_with_zero_length_are_empty_texts) {
  // Null pointers with zero length are read as empty texts, and an empty request still gives the
  // schedule shape.
  const answer a = take(parse_schedule_nl_on_date("2026-12-14", 10, nullptr, 0, nullptr, 0));
  EXPECT_EQ(a.text, R"({"shifts":[]})");
  ai_text_free(ai_text{nullptr, 0});  // freeing nothing is allowed
}

TEST(c_abi, unreadable_context_still_reads_times_and_dates) {
  // "not json" matches no staff, so staffName is absent, yet the time and date are still read.
  EXPECT_EQ(schedule_on("2026-12-14", "Jane tomorrow 9-5", "not json").text,
            R"({"shifts":[{"startTime":"09:00","endTime":"17:00","date":"2026-12-15"}]})");
}

TEST(c_abi, plain_entry_points_use_the_device_date) {
  const std::string request = "Jane today 9-5";
  const answer a = take(parse_schedule_nl(request.data(), request.size(), context.data(),
                                          context.size()));
  const json drafts = json::parse(a.text).at("shifts");
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].at("date"), ai_shift_parser::format_iso_date(ai_shift_parser::local_today()));
  const answer s = take(parse_shift_nl(request.data(), request.size(), context.data(),
                                       context.size()));
  EXPECT_EQ(json::parse(s.text).at("staffName"), "Jane Smith");
}

TEST(c_abi, hostile_input_answers_valid_json_of_the_schema) {
  // A request of one mebibyte made of a single letter.
  const std::string long_request(1 << 20, 'a');
  std::string many_names = R"({"staff":[)";
  // Staff names "Sam 0" through "Sam 4999".
  for (int i = 0; i < 5000; ++i) many_names += (i ? ",\"" : "\"") + std::string("Sam ") + std::to_string(i) + "\"";
  many_names += "]}";
  // A context of 100000 nested open brackets.
  const std::string deep(100000, '[');
  const std::string rows[][2] = {
      {long_request, context},
      {"Sam every day 9-5 " + std::string(5000, '-') , context},
      {"Sam 0 tomorrow 9-5", many_names},
      {"Jane 9-5", deep},
      {std::string("Jane\0Smith 9-5", 14), context},
      {"((((((((((((((", context},
      {"note:", context},
      {"every every every other other", context},
      {"until until until 30", context},
  };
  for (const auto& r : rows) {
    const answer a = schedule_on("2026-12-14", r[0], r[1]);
    // json::parse throws on an empty or malformed answer, so each row must give a non-empty JSON
    // answer.
    const json parsed = json::parse(a.text);
    ASSERT_TRUE(parsed.at("shifts").is_array());
    for (const auto& draft : parsed["shifts"]) {
      // Present properties must be strings, since absent ones are left out rather than written as
      // null.
      for (const auto& [key, value] : draft.items()) EXPECT_TRUE(value.is_string()) << key;
    }
  }
}

// The locale is read when a request holds a numeric date, at the time of
// that call: a host that changes it between calls gets the new order.
TEST(c_abi, numeric_dates_follow_the_locale_of_each_call) {
  struct row {
    const char* locale;
    const char* date;
  };
  // "5/3" on 2026-12-16 is 5 March when read day first and 3 May when read month first; both dates
  // fall in 2027.
  const row rows[] = {
      {"en_GB.UTF-8", "2027-03-05"},
      {"en_US.UTF-8", "2027-05-03"},
      {"de_DE", "2027-03-05"},
      {"C", "2027-05-03"},
  };
  for (const auto& r : rows) {
    ::setenv("LC_ALL", r.locale, 1);
    const json shifts = json::parse(schedule_on("2026-12-16", "Jane 5/3 9-5").text).at("shifts");
    ASSERT_EQ(shifts.size(), 1u) << r.locale;
    // value("date", "") gives "" when the key is missing, so a failing row reports the locale
    // instead of throwing.
    EXPECT_EQ(shifts[0].value("date", ""), r.date) << r.locale;
  }
  ::setenv("LC_ALL", "C", 1);
}

}  // namespace
