// plugin:window|*: the read-only queries of the main window (sizes and
// positions in physical pixels), toggle maximised, start dragging and focus.
// plugin:webview|*: the web view's read-only queries and the dev-tools toggle.
#pragma once

#include "lib/command_table.hpp"
#include "lib/main_window.hpp"

namespace tandor::desktop {

// window must outlive the table.
void add_window_commands(CommandTable& table, MainWindow& window);
void add_webview_commands(CommandTable& table, MainWindow& window);

}  // namespace tandor::desktop
