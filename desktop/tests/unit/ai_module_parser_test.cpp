// ModuleParser against a stand-in for the request parser module: what the
// module is handed, and how each kind of answer text comes back.
#include <gtest/gtest.h>

#include <string>

#include "commands/ai/model_answer.hpp"
#include "commands/ai/module_parser.hpp"

namespace tandor::desktop::ai {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Distinct ids for three staff, one location and one service. The first two staff share a name, so
// a test can see which id that name resolves to.
constexpr const char* jane_id = "00000000-0000-0000-0000-00000000000a";
constexpr const char* jane_again_id = "00000000-0000-0000-0000-00000000000b";
constexpr const char* sam_id = "00000000-0000-0000-0000-00000000000c";
constexpr const char* downtown_id = "00000000-0000-0000-0000-00000000000d";
constexpr const char* cleaning_id = "00000000-0000-0000-0000-00000000000e";

const ParseContext context = {
    .staff = {{jane_id, "Jane Smith"}, {jane_again_id, "Jane Smith"}, {sam_id, "Sam Lee"}},
    .locations = {{downtown_id, "Downtown"}},
    .services = {{cleaning_id, "Cleaning"}},
};

// What the stand-in module was asked, and the answer it gives.
struct ModuleCalls {
  std::string answer;
  std::string request;
  std::string context_text;
  std::string entry;  // "shift" or "schedule"
};

// Both entries write into the same ModuleCalls, so each call overwrites the last one's record. The
// lambdas hold calls by reference, so it must outlive the returned module.
ModelModule stand_in(ModuleCalls& calls) {
  auto answer = [&calls](const char* entry) {
    return [&calls, entry](const std::string& request, const std::string& context_text) {
      calls.entry = entry;
      calls.request = request;
      calls.context_text = context_text;
      return calls.answer;
    };
  };
  return {.is_available = [] { return true; },
          .parse_shift = answer("shift"),
          .parse_schedule = answer("schedule")};
}

enum class Entry { shift, schedule };

struct Outcome {
  bool ok;
  std::string text;  // the result's JSON text, or the failure text
};

// Runs one entry on a fresh parser and reduces the outcome to text: the result dumped as JSON when
// ok, or the exception's message otherwise. ordered_json keeps insertion order, so the expected
// texts follow the order in which the parser writes fields.
Outcome parse(Entry entry, const std::string& answer, const ParseContext& with = context) {
  ModuleCalls calls{.answer = answer};
  ModuleParser parser(stand_in(calls));
  try {
    const ordered_json result = entry == Entry::shift ? parser.parse_shift("request", with)
                                                      : parser.parse_schedule("request", with);
    return {true, result.dump()};
  } catch (const std::exception& e) {
    return {false, e.what()};
  }
}

// The request passes through untrimmed. The context is reduced to name lists under locations,
// serviceTypes and staff, with duplicate names kept and ids dropped.
TEST(AiModuleParser, HandsTheModuleTheRequestAsReceivedAndNamesOnly) {
  ModuleCalls calls{.answer = R"({"shifts":[]})"};
  ModuleParser parser(stand_in(calls));
  parser.parse_schedule("  Jane Mondays 9-5\n", context);
  EXPECT_EQ(calls.entry, "schedule");
  EXPECT_EQ(calls.request, "  Jane Mondays 9-5\n");
  EXPECT_EQ(calls.context_text, R"({"locations":["Downtown"],"serviceTypes":["Cleaning"],)"
                                R"("staff":["Jane Smith","Jane Smith","Sam Lee"]})");
  // An empty context still produces all three keys, each with an empty array.
  calls.answer = "{}";
  parser.parse_shift("Sam", {});
  EXPECT_EQ(calls.entry, "shift");
  EXPECT_EQ(calls.context_text, R"({"locations":[],"serviceTypes":[],"staff":[]})");
}

// Answers that are empty or only whitespace, ASCII or not, become unavailable_text. Every other
// failure surfaces the JSON library's own message. The cases cover trailing text, a missing or
// mistyped shifts array, a top-level array, and a field that is present but neither a string nor
// null.
TEST(AiModuleParser, FailureTexts) {
  const struct {
    Entry entry;
    std::string answer;
    std::string failure;
  } cases[] = {
      {Entry::shift, "", unavailable_text},
      {Entry::schedule, "", unavailable_text},
      {Entry::shift, " \n", unavailable_text},
      {Entry::schedule, "\t\u00A0\u2003\u3000\r\n", unavailable_text},
      {Entry::shift, R"({"staffName":"Sam Lee"} trailing)",
       "[json.exception.parse_error.101] parse error at line 1, column 27: syntax error while "
       "parsing value - invalid literal; last read: '\"Sam Lee\"} tra'; expected end of input"},
      {Entry::schedule, R"({"shifts":[]}})",
       "[json.exception.parse_error.101] parse error at line 1, column 14: syntax error while "
       "parsing value - unexpected '}'; expected end of input"},
      {Entry::schedule, "\u00A0{\"shifts\":[]}",  // JSON allows ASCII blanks only
       "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while "
       "parsing value - invalid literal; last read: '\xC2'"},
      {Entry::schedule, R"({"shift":[]})",
       "[json.exception.out_of_range.403] key 'shifts' not found"},
      {Entry::schedule, R"({"shifts":{}})",
       "[json.exception.type_error.302] type must be array, but is object"},
      {Entry::schedule, R"([{"staffName":"Sam Lee"}])",
       "[json.exception.type_error.304] cannot use at() with array"},
      {Entry::shift, R"([{"staffName":"Sam Lee"}])",
       "[json.exception.type_error.302] type must be object, but is array"},
      {Entry::shift, R"({"startTime":9})",
       "[json.exception.type_error.302] type must be string, but is number"},
      {Entry::schedule, R"({"shifts":[{},{"notes":true}]})",
       "[json.exception.type_error.302] type must be string, but is boolean"},
      {Entry::shift, R"({"locationName":["Downtown"]})",
       "[json.exception.type_error.302] type must be string, but is array"},
  };
  // Each case runs on its own parser, so no record carries over between cases.
  for (const auto& c : cases) {
    const Outcome outcome = parse(c.entry, c.answer);
    EXPECT_FALSE(outcome.ok) << c.answer;
    EXPECT_EQ(outcome.text, c.failure) << c.answer;
  }
}

// Extra keys are ignored, and missing or null fields become null. Names match ignoring case and
// surrounding whitespace. staffName echoes the answer's text only when it resolved to an id and is
// null otherwise. Each draft has the same nine fields in a fixed order.
TEST(AiModuleParser, AnswersBecomeShiftDrafts) {
  // The draft produced when the answer gives no fields or only nulls.
  const std::string all_null =
      R"({"staffId":null,"staffName":null,"locationId":null,"serviceTypeId":null,)"
      R"("startTime":null,"endTime":null,"rrule":null,"date":null,"notes":null})";
  const struct {
    Entry entry;
    std::string answer;
    std::string result;
  } cases[] = {
      {Entry::schedule, R"({"shifts":[]})", "[]"},
      {Entry::schedule, " \r\n\t{\"shifts\":[],\"note\":1} \n", "[]"},
      {Entry::shift, "{}", all_null},
      {Entry::shift,
       R"({"staffName":null,"locationName":null,"serviceTypeName":null,"startTime":null,)"
       R"("endTime":null,"rrule":null,"date":null,"notes":null,"extra":5})",
       all_null},
      // Every field, names in other case and padded; the staff name as written.
      {Entry::shift,
       R"({"notes":"bring keys","date":"2026-12-15","rrule":null,"endTime":"17:00",)"
       R"("startTime":"09:00","serviceTypeName":"CLEANING","locationName":"downtown",)"
       R"("staffName":" sam lee\n"})",
       std::string(R"({"staffId":")") + sam_id + R"(","staffName":" sam lee\n","locationId":")" +
           downtown_id + R"(","serviceTypeId":")" + cleaning_id +
           R"(","startTime":"09:00","endTime":"17:00","rrule":null,"date":"2026-12-15",)"
           R"("notes":"bring keys"})"},
      // Two entries share the name: the first wins.
      {Entry::shift, R"({"staffName":"jane smith"})",
       std::string(R"({"staffId":")") + jane_id +
           R"(","staffName":"jane smith","locationId":null,"serviceTypeId":null,)"
           R"("startTime":null,"endTime":null,"rrule":null,"date":null,"notes":null})"},
      // A first name alone and unknown places resolve to nothing; texts pass unchecked.
      {Entry::schedule,
       R"({"shifts":[{"staffName":"Jane","locationName":"Uptown","serviceTypeName":"Cooking",)"
       R"("startTime":"9am","rrule":"every day"},{"staffName":"Sam Lee"}]})",
       std::string(R"([{"staffId":null,"staffName":null,"locationId":null,"serviceTypeId":null,)"
                   R"("startTime":"9am","endTime":null,"rrule":"every day","date":null,)"
                   R"("notes":null},{"staffId":")") +
           sam_id +
           R"(","staffName":"Sam Lee","locationId":null,"serviceTypeId":null,"startTime":null,)"
           R"("endTime":null,"rrule":null,"date":null,"notes":null}])"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = parse(c.entry, c.answer);
    EXPECT_TRUE(outcome.ok) << c.answer << " failed: " << outcome.text;
    EXPECT_EQ(outcome.text, c.result) << c.answer;
  }
}

// With no staff, locations or services, no name can resolve. Every id is therefore null and
// staffName is dropped too, while startTime still passes through as given.
TEST(AiModuleParser, EmptyContextLeavesEveryIdAndStaffNameNull) {
  const Outcome outcome = parse(Entry::schedule,
                                R"({"shifts":[{"staffName":"Jane Smith","locationName":"Downtown",)"
                                R"("serviceTypeName":"Cleaning","startTime":"09:00"}]})",
                                ParseContext{});
  ASSERT_TRUE(outcome.ok) << outcome.text;
  EXPECT_EQ(outcome.text,
            R"([{"staffId":null,"staffName":null,"locationId":null,"serviceTypeId":null,)"
            R"("startTime":"09:00","endTime":null,"rrule":null,"date":null,"notes":null}])");
}

}  // namespace
}  // namespace tandor::desktop::ai
