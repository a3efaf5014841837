// The composition root of the desktop host: everything run() configures, and
// run_host(), which builds the parts in start-up order and runs the GTK main
// loop on the calling (main) thread until the window closes or the page asks
// the process to exit. Test builds pass their own file table and extra
// commands through the same setup.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tandor/embedded_files.hpp>

#include "commands/ai/request_parser.hpp"
#include "lib/bridge.hpp"
#include "lib/command_table.hpp"
#include "lib/identity.hpp"
#include "lib/main_window.hpp"
#include "lib/opener.hpp"
#include "lib/process_control.hpp"
#include "updater/updater.hpp"

namespace tandor::desktop {

// The running host's parts, for test builds that add commands of their own.
struct HostParts {
  MainWindow& window;
  Bridge& bridge;
  const ProcessControl& process;
};

struct HostSetup {
  AppIdentity identity;
  WindowSpec window;
  std::span<const EmbeddedFile> files;
  std::string service_base_url;
  // Development builds only: the page comes from this server (its origin is
  // then trusted too) instead of the file table.
  std::optional<std::string> dev_server_url;
  std::string update_endpoint;
  std::string update_public_key;  // empty: updates disabled
  std::shared_ptr<ai::RequestParser> parser;
  std::shared_ptr<UriLauncher> launcher;
  // Called once every standard command is in the table.
  std::function<void(CommandTable&, HostParts&)> extend;
  bool console_to_stdout = false;  // the page's console messages, for tests
};

// Returns only by ending the process: with the status the page asked for, 0
// when the window closed, or 1 after a message on standard error when the
// host cannot start (no display, no random source).
[[noreturn]] void run_host(HostSetup setup);

}  // namespace tandor::desktop
