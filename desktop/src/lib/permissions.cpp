/*
 * Holds the command names the main window's page may call, in a set with transparent comparison so
 * string_view lookups need no copy. A separate fixed list names commands withheld from it.
 * main_window_permissions builds the starting set, and allow can add names afterwards. Lookup is
 * by exact name, so a name differing in any character, case included, is refused.
 */
#include "lib/permissions.hpp"

namespace tandor::desktop {

PermissionSet::PermissionSet(std::set<std::string, std::less<>> allowed)
    : allowed_(std::move(allowed)) {}

// Exact, case-sensitive lookup: an empty name, or one with a trailing space, is refused because no
// such name is listed.
bool PermissionSet::allows(std::string_view command) const { return allowed_.contains(command); }

// Inserting a name already present leaves the set unchanged.
void PermissionSet::allow(std::string command) { allowed_.insert(std::move(command)); }

// The page's grant covers app and window queries, event traffic, the dev-tools toggle, opening
// addresses, notifications, process restart and exit, updates and the three own commands. Among
// window changes it allows only toggle_maximize, start_dragging and set_focus; resizing, moving,
// closing, showing and hiding are not in it.
PermissionSet main_window_permissions() {
  return PermissionSet({
      // app: default queries
      "plugin:app|version",
      "plugin:app|name",
      // event
      "plugin:event|listen",
      "plugin:event|unlisten",
      "plugin:event|emit",
      "plugin:event|emit_to",
      // window: read-only queries
      "plugin:window|title",
      "plugin:window|theme",
      "plugin:window|scale_factor",
      "plugin:window|inner_size",
      "plugin:window|outer_size",
      "plugin:window|inner_position",
      "plugin:window|outer_position",
      "plugin:window|is_maximized",
      "plugin:window|is_minimized",
      "plugin:window|is_fullscreen",
      "plugin:window|is_focused",
      "plugin:window|is_visible",
      "plugin:window|is_resizable",
      "plugin:window|current_monitor",
      "plugin:window|available_monitors",
      "plugin:window|cursor_position",
      "plugin:window|get_all_windows",
      // window: the three changes the page may ask for
      "plugin:window|toggle_maximize",
      "plugin:window|start_dragging",
      "plugin:window|set_focus",
      // webview: read-only queries and the dev-tools toggle
      "plugin:webview|get_all_webviews",
      "plugin:webview|webview_position",
      "plugin:webview|webview_size",
      "plugin:webview|internal_toggle_devtools",
      // resources
      "plugin:resources|close",
      // opener
      "plugin:opener|open",
      // notification: the default set
      "plugin:notification|is_permission_granted",
      "plugin:notification|request_permission",
      "plugin:notification|notify",
      // process
      "plugin:process|restart",
      "plugin:process|exit",
      // updater
      "plugin:updater|check",
      "plugin:updater|download",
      "plugin:updater|install",
      "plugin:updater|download_and_install",
      // own commands
      "ai_available",
      "parse_shift_request",
      "parse_schedule_request",
  });
}

// A function-local static, built on the first call and shared afterwards; none of its names is in
// the set main_window_permissions returns.
const std::set<std::string, std::less<>>& withheld_commands() {
  static const std::set<std::string, std::less<>> names{
      "plugin:window|set_size",
      "plugin:window|set_min_size",
      "plugin:window|set_max_size",
      "plugin:window|set_position",
      "plugin:window|set_title",
      "plugin:window|set_resizable",
      "plugin:window|set_decorations",
      "plugin:window|set_fullscreen",
      "plugin:window|set_always_on_top",
      "plugin:window|close",
      "plugin:window|destroy",
      "plugin:window|minimize",
      "plugin:window|unminimize",
      "plugin:window|maximize",
      "plugin:window|unmaximize",
      "plugin:window|show",
      "plugin:window|hide",
      "plugin:window|create",
      "plugin:webview|create_webview",
      "plugin:webview|create_webview_window",
      "plugin:webview|set_webview_size",
      "plugin:webview|set_webview_position",
      "plugin:webview|set_webview_focus",
      "plugin:webview|set_webview_zoom",
      "plugin:webview|webview_close",
      "plugin:webview|reparent",
      "plugin:webview|clear_all_browsing_data",
      "plugin:webview|print",
  };
  // The reference stays valid for the rest of the program, since the set is static.
  return names;
}

}  // namespace tandor::desktop
