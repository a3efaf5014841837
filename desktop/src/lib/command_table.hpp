// The one table of commands the page can call, and the dispatch that applies
// the permission set first. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "lib/permissions.hpp"
#include "lib/reply.hpp"

namespace tandor::desktop {

// Runs on the main thread. Replies at once or later (from run_on_worker); may
// throw InvalidArgs or CommandError instead of replying.
using CommandHandler = std::function<void(const nlohmann::json& args, const Reply& reply)>;

class CommandTable {
 public:
  CommandTable(std::string window_label, PermissionSet permissions);

  void add(std::string name, CommandHandler handler);
  PermissionSet& permissions() { return permissions_; }

  // Failure texts, in the order they are decided:
  //   "unknown command <name>"            neither a handler nor a withheld command
  //   "<name> not allowed in window main" outside the permission set
  //   "invalid args for <name>: <what>"   args not an object, or InvalidArgs
  //   the CommandError's own text
  void dispatch(const std::string& name, const nlohmann::json& args, const Reply& reply) const;

 private:
  std::string window_label_;
  PermissionSet permissions_;
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

}  // namespace tandor::desktop
