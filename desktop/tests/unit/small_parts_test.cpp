/*
 * Covers small helpers: launch secrets, the page bootstrap script, an event bus that routes
 * emitted events to registered callbacks by event name, and a resource table that holds typed
 * objects under numeric ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/event_bus.hpp"
#include "lib/launch_secret.hpp"
#include "lib/page_script.hpp"
#include "lib/resource_table.hpp"

namespace tandor::desktop {
namespace {

// Each secret must be 64 lower-case hex characters, and two calls must differ.
TEST(LaunchSecret, IsFreshHexOfFullLength) {
  const std::string a = make_launch_secret();
  const std::string b = make_launch_secret();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

// A shorter or longer text never matches, even when one is a prefix of the other.
TEST(LaunchSecret, ComparesWholeText) {
  EXPECT_TRUE(secrets_equal("abc", "abc"));
  EXPECT_FALSE(secrets_equal("abc", "abd"));
  EXPECT_FALSE(secrets_equal("abc", "ab"));
  EXPECT_FALSE(secrets_equal("abc", ""));
  EXPECT_FALSE(secrets_equal("abc", "abcd"));
}

// The settings text is escaped like a script literal, so a quote, "</script>" or U+2028 cannot end
// the string or the script early.
TEST(PageScript, CarriesSecretAndSettingsAsLiterals) {
  const std::string script = page_script({"0123abcd", "http://x/\"</script>\u2028"});
  EXPECT_NE(script.find("const SECRET = \"0123abcd\";"), std::string::npos);
  EXPECT_NE(script.find(R"({"serviceBaseUrl":"http://x/\"<\/script>\u2028"})"), std::string::npos);
  EXPECT_NE(script.find("window.webkit.messageHandlers.tandor"), std::string::npos);
  EXPECT_EQ(script.find("__SECRET__"), std::string::npos);
}

// emit returns how many listeners it reached and hands each one its callback id with a message of
// event name, listener id and payload; unlisten removes a listener only when both the event name
// and the id match.
TEST(EventBus, DeliversToListenersOfThatEventOnly) {
  std::vector<std::pair<std::int64_t, nlohmann::json>> delivered;
  EventBus bus([&](std::int64_t cb, const nlohmann::json& m) { delivered.emplace_back(cb, m); });
  const auto first = bus.listen("update", 10);
  bus.listen("other", 11);
  const auto second = bus.listen("update", 12);
  EXPECT_EQ(bus.emit("update", {{"n", 1}}), 2u);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].first, 10);
  EXPECT_EQ(delivered[0].second,
            (nlohmann::json{{"event", "update"}, {"id", first}, {"payload", {{"n", 1}}}}));
  bus.unlisten("other", second);  // wrong event name: stays
  bus.unlisten("update", first);
  delivered.clear();
  EXPECT_EQ(bus.emit("update", nullptr), 1u);
  EXPECT_EQ(delivered.at(0).first, 12);
}

TEST(EventBus, NameRule) {
  EXPECT_TRUE(valid_event_name("tandor://update-progress_1"));
  EXPECT_FALSE(valid_event_name(""));
  EXPECT_FALSE(valid_event_name("a b"));
  EXPECT_FALSE(valid_event_name("x');alert(1);('"));
}

// find is typed and returns null when the stored type differs; close succeeds once, and a later
// add gets a new id.
TEST(ResourceTable, HoldsUntilClosedAndChecksType) {
  ResourceTable table;
  const auto rid = table.add(std::string("update"));
  EXPECT_NE(table.find<std::string>(rid), nullptr);
  EXPECT_EQ(table.find<int>(rid), nullptr);
  EXPECT_TRUE(table.close(rid));
  EXPECT_FALSE(table.close(rid));
  EXPECT_EQ(table.find<std::string>(rid), nullptr);
  EXPECT_NE(table.add(1), rid);  // ids are not reused
}

}  // namespace
}  // namespace tandor::desktop
