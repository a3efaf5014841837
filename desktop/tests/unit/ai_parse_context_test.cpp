/*
 * Checks read_parse_context, which turns a JSON context object into ParseContext lists of id and
 * name pairs, and model_context_text, which renders such a context as JSON text holding names
 * only. The first test feeds UUIDs in brace, URN and bare-hex spellings and expects each stored in
 * lower-case hyphenated form. The second expects InvalidArgs whose text names the exact path of
 * the first bad value. The third compares exact output strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/ai/model_context_text.hpp"
#include "commands/ai/parse_context.hpp"
#include "lib/reply.hpp"

namespace tandor::desktop::ai {
namespace {

using nlohmann::json;

// Canonical forms of the ids used below; the reader must produce exactly these strings from any
// accepted spelling.
constexpr const char* id_a = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* id_b = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

TEST(AiParseContext, ReadsListsInOrderWithCanonicalIds) {
  const json context = {
      {"staff",
       {{{"id", "{0F8FAD5B-D9CB-469F-A165-70867728950E}"}, {"name", "Jane Smith"}, {"role", 1}},
        {{"id", "urn:uuid:7c9e6679-7425-40de-944b-e07fc1f90ae7"}, {"name", "Sam Lee"}}}},
      {"locations", {{{"id", "0f8fad5bd9cb469fa16570867728950e"}, {"name", "Downtown"}}}},
      {"other", "ignored"},
  };
  // The unknown key "other" is ignored, and an absent list, here services, reads as empty rather
  // than failing.
  const ParseContext read = read_parse_context(context);
  ASSERT_EQ(read.staff.size(), 2u);
  EXPECT_EQ(read.staff[0].id, id_a);
  EXPECT_EQ(read.staff[0].name, "Jane Smith");
  EXPECT_EQ(read.staff[1].id, id_b);
  EXPECT_EQ(read.staff[1].name, "Sam Lee");
  ASSERT_EQ(read.locations.size(), 1u);
  EXPECT_EQ(read.locations[0].id, id_a);
  EXPECT_TRUE(read.services.empty());
}

TEST(AiParseContext, RefusesMalformedContextsNamingThePlace) {
  const json good = {{"id", id_a}, {"name", "Jane Smith"}};
  // Each case holds one fault; the expected text gives the index within the list, tells a wrong
  // type from a missing key, and counts a null id as missing.
  const struct {
    json context;
    std::string what;
  } cases[] = {
      {{{"staff", {{{"id", "42"}, {"name", "Jane"}}}}}, "context.staff[0].id must be a UUID"},
      {{{"staff", {{{"id", 42}, {"name", "Jane"}}}}}, "context.staff[0].id must be a string"},
      {{{"services", {good, {{"name", "Cleaning"}}}}}, "missing context.services[1].id"},
      {{{"services", {good, {{"id", nullptr}, {"name", "x"}}}}}, "missing context.services[1].id"},
      {{{"locations", {{{"id", id_a}}}}}, "missing context.locations[0].name"},
      {{{"locations", {{{"id", id_a}, {"name", 7}}}}},
       "context.locations[0].name must be a string"},
      {{{"locations", {"Downtown"}}}, "context.locations[0] must be an object"},
      {{{"staff", good}}, "context.staff must be an array"},
      {json::array(), "context must be an object"},
  };
  for (const auto& c : cases) {
    try {
      read_parse_context(c.context);
      // Reaching this line means a malformed context was accepted, which counts as a failure for
      // the case.
      ADD_FAILURE() << "accepted " << c.context.dump();
    } catch (const InvalidArgs& e) {
      EXPECT_EQ(std::string(e.what()), c.what) << c.context.dump();
    }
  }
}

// Keys come out sorted (locations, serviceTypes, staff) even when empty, and the services field
// appears as serviceTypes; quotes, backslashes and newlines are escaped, while the non-ASCII
// letter stays raw UTF-8.
TEST(AiModelContextText, NamesOnlyInFixedKeyOrder) {
  const struct {
    ParseContext context;
    std::string text;
  } cases[] = {
      {{}, R"({"locations":[],"serviceTypes":[],"staff":[]})"},
      {{.staff = {{id_a, "Jane Smith"}, {id_b, "Sam Lee"}},
        .locations = {{id_b, "Downtown"}},
        .services = {{id_a, "Cleaning"}}},
       R"({"locations":["Downtown"],"serviceTypes":["Cleaning"],"staff":["Jane Smith","Sam Lee"]})"},
      {{.staff = {{id_a, "Zo\u00EB \"Zed\" O\\Neil\n"}, {id_b, "Zo\u00EB \"Zed\" O\\Neil\n"}}},
       "{\"locations\":[],\"serviceTypes\":[],\"staff\":[\"Zo\u00EB \\\"Zed\\\" O\\\\Neil\\n\","
       "\"Zo\u00EB \\\"Zed\\\" O\\\\Neil\\n\"]}"},
  };
  for (const auto& c : cases) {
    const std::string text = model_context_text(c.context);
    EXPECT_EQ(text, c.text);
    // Searches for the leading digits of id_a to confirm that no id text reaches the rendered
    // output.
    EXPECT_EQ(text.find("0f8fad5b"), std::string::npos) << "an id reached the module";
  }
}

}  // namespace
}  // namespace tandor::desktop::ai
