/*
 * Registers two commands that answer with the program's compiled version and name.
 */
#include "commands/app_commands.hpp"

namespace tandor::desktop {

void add_app_commands(CommandTable& table, const AppIdentity& identity) {
  // The lambdas capture copies of the strings, so identity need not outlive the table.
  table.add("plugin:app|version",
            [version = identity.version](const nlohmann::json&, const Reply& reply) {
              reply.resolve(version);
            });
  table.add("plugin:app|name", [name = identity.name](const nlohmann::json&, const Reply& reply) {
    reply.resolve(name);
  });
}

}  // namespace tandor::desktop
