/*
 * Checks script_literal, which turns text into a JSON string literal for JavaScript run in the
 * page. Also checks the scripts that hand call outcomes and event messages back to the page's
 * native bridge object.
 */
#include "lib/settle_script.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tandor::desktop {
namespace {

// Texts that break naive string building of a script.
const std::string hostile[] = {
    "plain",
    "\"); alert(1); (\"",
    "'single' and \"double\" quotes",
    "back\\slash\\",
    "</script><script>alert(1)</script>",
    "line\u2028separator and paragraph\u2029separator",
    "new\nline\rcarriage\ttab",
    std::string("nul\0byte", 8),
    "unicode: Zoë — 日本 🚀",
    "${template} `backtick`",
};

// Every literal must be printable ASCII without "</", so non-ASCII text, control bytes and a slash
// after "<" must come out as escapes, yet it must still parse back to the same text.
TEST(ScriptLiteral, RoundTripsHostileTextAndStaysInert) {
  for (const auto& text : hostile) {
    const std::string literal = script_literal(text);
    SCOPED_TRACE(literal);
    for (unsigned char c : literal) {
      EXPECT_LT(c, 0x80) << "non-ASCII byte";
      EXPECT_GE(c, 0x20) << "control byte";
    }
    EXPECT_EQ(literal.find("</"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(literal), nlohmann::json(text));
  }
}

// Each invalid byte becomes one U+FFFD replacement character instead of raising an error.
TEST(ScriptLiteral, InvalidUtf8IsReplacedNotThrown) {
  const std::string broken =
      "a\xff\xfe"
      "b";
  EXPECT_EQ(nlohmann::json::parse(script_literal(broken)).get<std::string>(),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
}

TEST(SettleScript, NamesCallAndOutcome) {
  EXPECT_EQ(settle_script(7, true, {{"a", 1}}),
            "window.__TANDOR_NATIVE__.__settle(7,true,{\"a\":1});");
  EXPECT_EQ(settle_script(8, false, "no"), "window.__TANDOR_NATIVE__.__settle(8,false,\"no\");");
  EXPECT_EQ(deliver_script(3, nullptr), "window.__TANDOR_NATIVE__.__deliver(3,null);");
}

}  // namespace
}  // namespace tandor::desktop
