// The three commands through the command table, as the bridge calls them:
// arguments checked before the parser runs, the parser on a worker thread,
// the reply on the thread that runs the GLib main context.
#include "commands/ai/ai_commands.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "commands/ai/model_answer.hpp"
#include "commands/ai/module_parser.hpp"
#include "commands/ai/on_device_module.hpp"

namespace tandor::desktop::ai {
namespace {

using nlohmann::json;

// Records one reply: whether it resolved, its value or failure text, and the thread that ran the
// reply callback.
struct Outcome {
  bool ok = false;
  json value;
  std::thread::id thread;
};

// Each test gets a fresh table named main with the main window's permissions, and use() adds the
// ai commands with the parser under test.
class AiCommandsTest : public ::testing::Test {
 protected:
  AiCommandsTest() : table_("main", main_window_permissions()) {}

  void use(std::shared_ptr<RequestParser> parser) { add_ai_commands(table_, std::move(parser)); }

  // Dispatches on this thread and runs the default main context until the
  // reply has come. Like the GTK main loop, this thread owns the context all
  // along; otherwise a worker could take it and reply on its own thread.
  Outcome call(const std::string& name, const json& args) {
    EXPECT_TRUE(g_main_context_acquire(nullptr));
    std::optional<Outcome> outcome;
    table_.dispatch(name, args, Reply([&](bool ok, const json& value) {
                      outcome = Outcome{ok, value, std::this_thread::get_id()};
                    }));
    // Twenty seconds bounds a reply that never arrives. Each pass runs one ready source without
    // blocking, and the loop sleeps a millisecond when nothing was ready instead of spinning.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!outcome && std::chrono::steady_clock::now() < deadline) {
      if (!g_main_context_iteration(nullptr, FALSE))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    g_main_context_release(nullptr);
    EXPECT_TRUE(outcome.has_value()) << name << " got no reply";
    // If no reply came, an empty Outcome (not ok, null value) comes back, so the checks that
    // follow fail instead of throwing.
    return outcome.value_or(Outcome{});
  }

  CommandTable table_;
};

// Counts module calls and notes the thread they ran on.
struct ModuleProbe {
  // Atomic because the parse runs on a worker thread while the test reads the count on the main
  // thread.
  std::atomic<int> calls = 0;
  // Written by the worker during a parse, and read by the test once call() has returned with the
  // reply.
  std::thread::id thread;
  std::string answer;
};

// Both parse entries share one lambda that counts, records its thread and returns the probe's
// answer. is_available reports false, so ai_available answers false with this module.
ModelModule probed_module(std::shared_ptr<ModuleProbe> probe) {
  auto parse = [probe](const std::string&, const std::string&) {
    ++probe->calls;
    probe->thread = std::this_thread::get_id();
    return probe->answer;
  };
  return {.is_available = [] { return false; }, .parse_shift = parse, .parse_schedule = parse};
}

// The ids arrive braced, as urn:uuid, and upper case, and the expected drafts show each one as a
// bare lower-case UUID.
const json example_context = {
    {"staff",
     {{{"id", "{0F8FAD5B-D9CB-469F-A165-70867728950E}"}, {"name", "Jane Smith"}},
      {{"id", "urn:uuid:7C9E6679-7425-40DE-944B-E07FC1F90AE7"}, {"name", "Sam Lee"}}}},
    {"locations", {{{"id", "16FD2706-8BAF-433B-82EB-8C7FADA847DA"}, {"name", "Downtown"}}}},
    {"services", json::array()},
};

// Builds the nine-field draft the commands return, with the one context location filled in and the
// service type, date and notes null.
json draft(const char* staff_id, const char* staff_name, const char* start, const char* end,
           const char* rrule) {
  return {{"staffId", staff_id},
          {"staffName", staff_name},
          {"locationId", "16fd2706-8baf-433b-82eb-8c7fada847da"},
          {"serviceTypeId", nullptr},
          {"startTime", start},
          {"endTime", end},
          {"rrule", rrule},
          {"date", nullptr},
          {"notes", nullptr}};
}

// Runs the real on-device module. One schedule request naming two staff yields two drafts, while
// the shift command returns a single draft object rather than an array.
TEST_F(AiCommandsTest, TheModuleParsesTheExampleIntoTwoDraftsWithIds) {
  use(std::make_shared<ModuleParser>(on_device_module()));
  const Outcome available = call("ai_available", json::object());
  EXPECT_TRUE(available.ok);
  EXPECT_EQ(available.value, json(true));

  const Outcome outcome =
      call("parse_schedule_request",
           {{"text", "Jane every weekday 9\u20135 at Downtown, and Sam Saturdays 10\u20132"},
            {"context", example_context}});
  ASSERT_TRUE(outcome.ok) << outcome.value.dump();
  EXPECT_EQ(outcome.value, json::array({draft("0f8fad5b-d9cb-469f-a165-70867728950e", "Jane Smith",
                                              "09:00", "17:00", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"),
                                        draft("7c9e6679-7425-40de-944b-e07fc1f90ae7", "Sam Lee",
                                              "10:00", "14:00", "FREQ=WEEKLY;BYDAY=SA")}));

  const Outcome one = call("parse_shift_request", {{"text", "Sam Saturdays 10\u20132 at Downtown"},
                                                   {"context", example_context}});
  ASSERT_TRUE(one.ok) << one.value.dump();
  EXPECT_EQ(one.value, draft("7c9e6679-7425-40de-944b-e07fc1f90ae7", "Sam Lee", "10:00", "14:00",
                             "FREQ=WEEKLY;BYDAY=SA"));
}

// Every case must fail in both parse commands with the exact failure text, and the probe count
// must stay zero. Indexes in the text point at the offending array element.
TEST_F(AiCommandsTest, BadArgumentsFailBeforeTheModuleIsAsked) {
  auto probe = std::make_shared<ModuleProbe>();
  probe->answer = R"({"shifts":[]})";
  use(std::make_shared<ModuleParser>(probed_module(probe)));
  const json jane = {{"id", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"name", "Jane Smith"}};
  const struct {
    json args;
    std::string what;
  } cases[] = {
      {{{"context", json::object()}}, "missing text"},
      {{{"text", 5}, {"context", json::object()}}, "text must be a string"},
      {{{"text", "Jane"}}, "missing context"},
      {{{"text", "Jane"}, {"context", json::array()}}, "context must be an object"},
      {{{"text", "Jane"}, {"context", {{"staff", {jane, {{"id", "42"}, {"name", "Sam"}}}}}}},
       "context.staff[1].id must be a UUID"},
      {{{"text", "Jane"}, {"context", {{"staff", {{{"id", 42}, {"name", "Sam"}}}}}}},
       "context.staff[0].id must be a string"},
      {{{"text", "Jane"}, {"context", {{"locations", {{{"name", "Downtown"}}}}}}},
       "missing context.locations[0].id"},
      {{{"text", "Jane"}, {"context", {{"services", {jane, {{"id", jane["id"]}}}}}}},
       "missing context.services[1].name"},
  };
  for (const char* command : {"parse_shift_request", "parse_schedule_request"}) {
    for (const auto& c : cases) {
      const Outcome outcome = call(command, c.args);
      EXPECT_FALSE(outcome.ok) << c.args.dump();
      EXPECT_EQ(outcome.value, json(std::string("invalid args for ") + command + ": " + c.what));
    }
  }
  EXPECT_EQ(probe->calls, 0);
}

// A blank answer fails with unavailable_text, and an empty shift list resolves to an empty array.
// In both cases the module runs off the test thread while the reply runs on it.
TEST_F(AiCommandsTest, TheModuleRunsOnAWorkerAndTheReplyOnTheMainThread) {
  auto probe = std::make_shared<ModuleProbe>();
  use(std::make_shared<ModuleParser>(probed_module(probe)));
  const json args = {{"text", "Jane Mondays"}, {"context", json::object()}};

  probe->answer = " \n";
  const Outcome failed = call("parse_shift_request", args);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.value, json(unavailable_text));
  EXPECT_EQ(failed.thread, std::this_thread::get_id());
  EXPECT_NE(probe->thread, std::this_thread::get_id());

  probe->answer = R"({"shifts":[]})";
  const Outcome empty = call("parse_schedule_request", args);
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.value, json::array());
  EXPECT_EQ(empty.thread, std::this_thread::get_id());
  // Both calls reached the module because their arguments passed the checks.
  EXPECT_EQ(probe->calls, 2);

  const Outcome available = call("ai_available", json::object());
  EXPECT_EQ(available.value, json(false));
}

}  // namespace
}  // namespace tandor::desktop::ai
