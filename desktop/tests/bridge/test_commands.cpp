/*
 * Registers the test-only commands on the table and allows each one in its permissions.
 * test|result and test|finish share two heap counters through their shared_ptr captures. Each
 * result prints a PASS or FAIL line and adds to the counts. finish prints the totals and quits the
 * process with status 0 only when at least one check ran and none failed.
 */
#include "test_commands.hpp"

#include <cstdio>

#include "lib/args.hpp"

namespace tandor::desktop::testing {

using nlohmann::json;

void add_test_commands(CommandTable& table, HostParts& parts,
                       std::shared_ptr<RecordingLauncher> launcher) {
  for (const char* name : {"test|echo", "test|bridge_stats", "test|opened", "test|resize_natively",
                           "test|result", "test|finish"})
    table.permissions().allow(name);

  table.add("test|echo", [](const json& args, const Reply& reply) {
    reply.resolve(args.value("value", json(nullptr)));
  });
  // The handlers keep raw pointers into parts, so the bridge, window and process control must
  // outlive the table.
  Bridge* bridge = &parts.bridge;
  table.add("test|bridge_stats", [bridge](const json&, const Reply& reply) {
    reply.resolve({{"refused", bridge->refused_count()}});
  });
  table.add("test|opened",
            [launcher](const json&, const Reply& reply) { reply.resolve(launcher->opened); });
  MainWindow* window = &parts.window;
  // Width and height are read as integers and narrowed to int for GTK.
  table.add("test|resize_natively", [window](const json& args, const Reply& reply) {
    gtk_window_resize(window->window(), static_cast<int>(args::integer(args, "width")),
                      static_cast<int>(args::integer(args, "height")));
    reply.resolve(nullptr);
  });
  // Created once per table, so every result and the finish command see the same counts.
  auto failures = std::make_shared<int>(0);
  auto checks = std::make_shared<int>(0);
  table.add("test|result", [failures, checks](const json& args, const Reply& reply) {
    const std::string name = args::text(args, "name");
    const bool ok = args.value("ok", false);
    ++*checks;
    if (!ok) ++*failures;
    const json detail = args.value("detail", json(nullptr));
    std::printf("%s %s%s\n", ok ? "PASS" : "FAIL", name.c_str(),
                detail.is_null() ? "" : (" -- " + detail.dump()).c_str());
    std::fflush(stdout);
    reply.resolve(nullptr);
  });
  const ProcessControl* process = &parts.process;
  table.add("test|finish", [failures, checks, process](const json&, const Reply& reply) {
    std::printf("%d checks, %d failed\n", *checks, *failures);
    reply.resolve(nullptr);
    // The reply is resolved before quitting. A run that reported no checks exits 1, just as a run
    // with a failure does.
    process->quit(*checks > 0 && *failures == 0 ? 0 : 1);
  });
}

}  // namespace tandor::desktop::testing
