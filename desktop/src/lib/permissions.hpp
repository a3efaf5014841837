// The permission set of the main window: which command names the page may
// call. The bridge checks it before any handler or argument reader runs.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tandor::desktop {

class PermissionSet {
 public:
  explicit PermissionSet(std::set<std::string, std::less<>> allowed);
  bool allows(std::string_view command) const;
  void allow(std::string command);

 private:
  std::set<std::string, std::less<>> allowed_;
};

// What the main window may call: the shell's read-only queries, window focus,
// drag and toggle maximised, the dev-tools toggle, opener, notification,
// process, updater and resource release, the event bus and the own commands.
PermissionSet main_window_permissions();

// Commands the shell has but never grants the main window (changing the
// window's size, position, title, closing it, ...). They are refused as "not
// allowed" rather than "unknown".
const std::set<std::string, std::less<>>& withheld_commands();

}  // namespace tandor::desktop
