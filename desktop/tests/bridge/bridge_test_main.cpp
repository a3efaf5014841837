// tandor-scheduling-bridge-test: the real host with the bridge test page as its
// file table. The page runs its checks through the bridge, reports each one
// with test|result and ends with test|finish; the exit status is 0 only when
// every check passed. A run that hangs ends with status 2 after 90 seconds.
// With TANDOR_TEST_UPDATE_ENDPOINT and TANDOR_TEST_UPDATE_KEY set, updates are
// enabled and the page runs its updater checks instead.
// The ai commands use the real request parser module; test|ai_module_calls
// tells the page how often its parse entry points were called.
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "commands/ai/module_parser.hpp"
#include "commands/ai/on_device_module.hpp"
#include "lib/host.hpp"
#include "test_commands.hpp"

namespace tandor::desktop_test {
std::span<const tandor::EmbeddedFile> bridge_page_files();
}

namespace {

gboolean give_up(gpointer) {
  std::printf("FAIL the test page did not finish in time\n");
  std::fflush(stdout);
  std::_Exit(2);
}

// The real module, counting the parse calls that reach it.
tandor::desktop::ai::ModelModule counted_module(std::shared_ptr<std::atomic<int>> calls) {
  auto module = tandor::desktop::ai::on_device_module();
  auto counted = [calls](auto parse) {
    return [calls, parse](const std::string& request, const std::string& context) {
      ++*calls;
      return parse(request, context);
    };
  };
  module.parse_shift = counted(module.parse_shift);
  module.parse_schedule = counted(module.parse_schedule);
  return module;
}

}  // namespace

int main() {
  using namespace tandor::desktop;
  auto launcher = std::make_shared<testing::RecordingLauncher>();
  HostSetup setup;
  setup.files = tandor::desktop_test::bridge_page_files();
  setup.service_base_url = "http://127.0.0.1:9/base";
  const char* endpoint = std::getenv("TANDOR_TEST_UPDATE_ENDPOINT");
  const char* key = std::getenv("TANDOR_TEST_UPDATE_KEY");
  setup.update_endpoint = endpoint != nullptr ? endpoint : "https://127.0.0.1:9/latest.json";
  setup.update_public_key = key != nullptr ? key : "";  // empty: updates disabled
  const bool updates = !setup.update_public_key.empty();
  auto module_calls = std::make_shared<std::atomic<int>>(0);
  setup.parser = std::make_shared<ai::ModuleParser>(counted_module(module_calls));
  setup.launcher = launcher;
  setup.console_to_stdout = true;
  setup.extend = [launcher, updates, module_calls](CommandTable& table, HostParts& parts) {
    testing::add_test_commands(table, parts, launcher);
    table.permissions().allow("test|ai_module_calls");
    table.add("test|ai_module_calls", [module_calls](const nlohmann::json&, const Reply& reply) {
      reply.resolve(module_calls->load());
    });
    table.permissions().allow("test|setup");
    table.add("test|setup", [updates](const nlohmann::json&, const Reply& reply) {
      reply.resolve({{"updates", updates}});
    });
    g_timeout_add_seconds(90, give_up, nullptr);
  };
  run_host(std::move(setup));
}
