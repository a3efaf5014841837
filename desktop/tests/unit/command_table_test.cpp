/*
 * Exercises CommandTable, which looks up a named handler, checks it against the window's
 * PermissionSet and runs it with a Reply. It also covers Reply itself and the main window's
 * default permissions. The fixture registers three handlers that count their runs, so each case
 * shows whether a handler ran before the failure text was produced.
 */
#include "lib/command_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tandor::desktop {
namespace {

// What the Reply callback received: whether the call succeeded, and the value or the error text.
struct Outcome {
  bool ok = false;
  nlohmann::json value;
};

class CommandTableTest : public ::testing::Test {
 protected:
  // The table is built for the window labelled "main" with that window's permission set; the label
  // appears in each refusal text.
  CommandTableTest() : table_("main", main_window_permissions()) {
    table_.add("plugin:app|version", [this](const nlohmann::json&, const Reply& reply) {
      ++runs_;
      reply.resolve("1.1.6");
    });
    table_.add("plugin:opener|open", [this](const nlohmann::json& args, const Reply& reply) {
      ++runs_;
      if (!args.contains("path")) throw InvalidArgs("missing path");
      throw CommandError("address not allowed to be opened: " + args["path"].get<std::string>());
    });
    // A handler the permission set does not grant: it must never run.
    table_.add("plugin:window|set_title", [this](const nlohmann::json&, const Reply& reply) {
      ++runs_;
      reply.resolve(nullptr);
    });
  }

  // The reply is expected to arrive before dispatch returns, so the captured outcome is read right
  // after the call. A missing reply is recorded as a failure and yields a default outcome with ok
  // false.
  Outcome call(const std::string& name, nlohmann::json args = nlohmann::json::object()) {
    std::optional<Outcome> outcome;
    table_.dispatch(name, args, Reply([&](bool ok, const nlohmann::json& value) {
                      outcome = Outcome{ok, value};
                    }));
    EXPECT_TRUE(outcome.has_value()) << name << " got no reply";
    return outcome.value_or(Outcome{});
  }

  CommandTable table_;
  int runs_ = 0;
};

// The texts show the order of checks, each failing with zero runs: unknown name first, then
// permission, then argument shape. InvalidArgs thrown by a handler becomes an "invalid args for"
// text, CommandError passes its message unchanged, and both count one run.
TEST_F(CommandTableTest, FailureTextsInDecisionOrder) {
  const struct {
    const char* name;
    nlohmann::json args;
    bool ok;
    std::string value;
    int runs;
  } cases[] = {
      {"plugin:app|version", nlohmann::json::object(), true, "1.1.6", 1},
      {"plugin:nothing|here", nlohmann::json::object(), false,
       "unknown command plugin:nothing|here", 0},
      {"plugin:window|set_size", nlohmann::json::object(), false,
       "plugin:window|set_size not allowed in window main", 0},
      {"plugin:window|set_title", nlohmann::json::object(), false,
       "plugin:window|set_title not allowed in window main", 0},
      {"plugin:window|close",
       {{"label", "main"}},
       false,
       "plugin:window|close not allowed in window main",
       0},
      {"plugin:opener|open", nlohmann::json::object(), false,
       "invalid args for plugin:opener|open: missing path", 1},
      {"plugin:opener|open", nlohmann::json::array(), false,
       "invalid args for plugin:opener|open: arguments must be an object", 0},
      {"plugin:opener|open",
       {{"path", "file:///etc/passwd"}},
       false,
       "address not allowed to be opened: file:///etc/passwd",
       1},
  };
  for (const auto& c : cases) {
    runs_ = 0;
    const Outcome outcome = call(c.name, c.args);
    EXPECT_EQ(outcome.ok, c.ok) << c.name;
    EXPECT_EQ(outcome.value, nlohmann::json(c.value)) << c.name;
    EXPECT_EQ(runs_, c.runs) << c.name;
  }
}

// Copies of a Reply share one settled state, so the late reject through the copy is dropped and
// the callback runs once.
TEST(Reply, FirstOutcomeWins) {
  int calls = 0;
  Reply reply([&](bool, const nlohmann::json&) { ++calls; });
  Reply copy = reply;
  reply.resolve(1);
  copy.reject("late");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(copy.settled());
}

TEST(MainWindowPermissions, GrantsNoWindowChangesBeyondTheThree) {
  const PermissionSet permissions = main_window_permissions();
  for (const auto& name : withheld_commands()) EXPECT_FALSE(permissions.allows(name)) << name;
  for (const char* name : {"plugin:window|toggle_maximize", "plugin:window|start_dragging",
                           "plugin:window|set_focus", "ai_available", "parse_shift_request",
                           "parse_schedule_request", "plugin:updater|download_and_install"})
    EXPECT_TRUE(permissions.allows(name)) << name;
}

}  // namespace
}  // namespace tandor::desktop
