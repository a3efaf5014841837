/*
 * Maps command names to handlers and dispatches one call in a fixed order: existence, permission,
 * handler presence, argument shape, then the handler itself. Exceptions the handler throws become
 * rejections.
 */
#include "lib/command_table.hpp"

namespace tandor::desktop {

CommandTable::CommandTable(std::string window_label, PermissionSet permissions)
    : window_label_(std::move(window_label)), permissions_(std::move(permissions)) {}

void CommandTable::add(std::string name, CommandHandler handler) {
  // A later add with the same name replaces the earlier handler.
  handlers_.insert_or_assign(std::move(name), std::move(handler));
}

void CommandTable::dispatch(const std::string& name, const nlohmann::json& args,
                            const Reply& reply) const {
  const auto handler = handlers_.find(name);
  // Withheld commands count as known, so calling one reports the permission failure rather than
  // "unknown command". If the permissions do allow one, the handler check below still answers
  // unknown.
  const bool known = handler != handlers_.end() || withheld_commands().contains(name);
  if (!known) return reply.reject("unknown command " + name);
  if (!permissions_.allows(name))
    return reply.reject(name + " not allowed in window " + window_label_);
  if (handler == handlers_.end()) return reply.reject("unknown command " + name);
  if (!args.is_object())
    return reply.reject("invalid args for " + name + ": arguments must be an object");
  // InvalidArgs gets the "invalid args for <name>" prefix. Any other std::exception passes its own
  // text unchanged.
  try {
    handler->second(args, reply);
  } catch (const InvalidArgs& e) {
    reply.reject("invalid args for " + name + ": " + e.what());
  } catch (const std::exception& e) {
    reply.reject(e.what());
  }
}

}  // namespace tandor::desktop
