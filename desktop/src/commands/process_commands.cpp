/*
 * Registers restart and exit, and forwards both to the ProcessControl that the caller keeps alive.
 */
#include "commands/process_commands.hpp"

#include "lib/args.hpp"

namespace tandor::desktop {

void add_process_commands(CommandTable& table, const ProcessControl& process) {
  table.add("plugin:process|restart", [&process](const nlohmann::json&, const Reply&) {
    process.restart();  // no reply: the page goes with the process
  });
  table.add("plugin:process|exit", [&process](const nlohmann::json& args, const Reply& reply) {
    const auto code = args::optional_integer(args, "code").value_or(0);
    // Resolving before quit lets the page get its answer before the process ends; a missing code
    // exits with 0.
    reply.resolve(nullptr);
    process.quit(static_cast<int>(code));
  });
}

}  // namespace tandor::desktop
