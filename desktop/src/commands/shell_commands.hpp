// The shell's small plug-ins: the event bus (plugin:event|*), held resources
// (plugin:resources|close), external opening (plugin:opener|open) and desktop
// notifications (plugin:notification|*). Registered handlers keep references:
// everything passed in must outlive the table.
#pragma once

#include "lib/bridge.hpp"
#include "lib/command_table.hpp"
#include "lib/event_bus.hpp"
#include "lib/identity.hpp"
#include "lib/opener.hpp"
#include "lib/resource_table.hpp"

namespace tandor::desktop {

// listen {event, handler} → event id; unlisten {event, eventId};
// emit {event, payload}; emit_to {target, event, payload} (target: the main
// window's label, or a {kind, label} object naming it).
void add_event_commands(CommandTable& table, EventBus& events);

// close {rid}: releases a held value; fails "no resource with id <rid>".
void add_resource_commands(CommandTable& table, ResourceTable& resources);

// open {path, with?}: path must pass may_open_externally; with (a program
// name) is not supported and refused.
void add_opener_commands(CommandTable& table, UriLauncher& launcher);

// is_permission_granted → true; request_permission → "granted";
// notify {title, body?} shows a desktop notification.
void add_notification_commands(CommandTable& table, const AppIdentity& identity);

}  // namespace tandor::desktop
