// tandor-scheduling-bridge-test: the real host with the bridge test page as its
// file table. The page runs its checks through the bridge, reports each one
// with test|result and ends with test|finish; the exit status is 0 only when
// every check passed. A run that hangs ends with status 2 after 90 seconds.
// With TANDOR_TEST_UPDATE_ENDPOINT and TANDOR_TEST_UPDATE_KEY set, updates are
// enabled and the page runs its updater checks instead.
#include <cstdio>
#include <cstdlib>

#include "commands/ai/unavailable_parser.hpp"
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
  setup.parser = std::make_shared<ai::UnavailableParser>();
  setup.launcher = launcher;
  setup.console_to_stdout = true;
  setup.extend = [launcher, updates](CommandTable& table, HostParts& parts) {
    testing::add_test_commands(table, parts, launcher);
    table.permissions().allow("test|setup");
    table.add("test|setup", [updates](const nlohmann::json&, const Reply& reply) {
      reply.resolve({{"updates", updates}});
    });
    g_timeout_add_seconds(90, give_up, nullptr);
  };
  run_host(std::move(setup));
}
