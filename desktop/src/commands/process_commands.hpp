// plugin:process|restart (start the installed program afresh) and
// plugin:process|exit {code?}.
#pragma once

#include "lib/command_table.hpp"
#include "lib/process_control.hpp"

namespace tandor::desktop {

// process must outlive the table.
void add_process_commands(CommandTable& table, const ProcessControl& process);

}  // namespace tandor::desktop
