// plugin:app|version and plugin:app|name: the compiled identity.
#pragma once

#include "lib/command_table.hpp"
#include "lib/identity.hpp"

namespace tandor::desktop {

void add_app_commands(CommandTable& table, const AppIdentity& identity);

}  // namespace tandor::desktop
