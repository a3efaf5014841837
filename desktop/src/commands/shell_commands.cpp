/*
 * Registers the shell's event, resource, opener and notification commands; each checks its JSON
 * arguments and throws InvalidArgs or CommandError to fail the command. The event commands
 * validate the event name and pass through to the EventBus, and emit_to only checks that its
 * target names the main window before emitting exactly as emit does. The resource and opener
 * commands delegate to the ResourceTable and open_external. Notifications go out over the session
 * D-Bus without waiting for a result, and the permission commands always grant permission.
 */
#include "commands/shell_commands.hpp"

#include <gio/gio.h>

#include "lib/args.hpp"

namespace tandor::desktop {

using nlohmann::json;

namespace {

// Used by listen, emit and emit_to, but not by unlisten.
void check_event_name(const std::string& event) {
  if (!valid_event_name(event)) throw InvalidArgs("invalid event name " + event);
}

void check_target(const json& args) {
  const auto target = args.find("target");
  if (target == args.end() || target->is_null()) throw InvalidArgs("missing target");
  std::string label;
  if (target->is_string())
    label = target->get<std::string>();
  else if (target->is_object() && target->contains("label") && (*target)["label"].is_string())
    label = (*target)["label"].get<std::string>();
  else
    throw InvalidArgs("target must be a label or an object with a label");
  // Only the label "main" is known, so "main" and {"label": "main"} pass, while any other label
  // fails as a CommandError rather than as InvalidArgs.
  if (label != "main") throw CommandError("no window or webview labelled " + label);
}

}  // namespace

void add_event_commands(CommandTable& table, EventBus& events) {
  table.add("plugin:event|listen", [&events](const json& args, const Reply& reply) {
    std::string event = args::text(args, "event");
    check_event_name(event);
    const std::int64_t handler = args::integer(args, "handler");
    reply.resolve(events.listen(std::move(event), handler));
  });
  table.add("plugin:event|unlisten", [&events](const json& args, const Reply& reply) {
    const std::string event = args::text(args, "event");
    events.unlisten(event, args::integer(args, "eventId"));
    reply.resolve(nullptr);
  });
  table.add("plugin:event|emit", [&events](const json& args, const Reply& reply) {
    const std::string event = args::text(args, "event");
    check_event_name(event);
    // A missing payload is emitted as null.
    events.emit(event, args.value("payload", json(nullptr)));
    reply.resolve(nullptr);
  });
  table.add("plugin:event|emit_to", [&events](const json& args, const Reply& reply) {
    const std::string event = args::text(args, "event");
    check_event_name(event);
    check_target(args);
    events.emit(event, args.value("payload", json(nullptr)));
    reply.resolve(nullptr);
  });
}

void add_resource_commands(CommandTable& table, ResourceTable& resources) {
  table.add("plugin:resources|close", [&resources](const json& args, const Reply& reply) {
    const std::int64_t rid = args::integer(args, "rid");
    // When close returns false, the command fails with a message naming the rid.
    if (!resources.close(rid)) throw CommandError("no resource with id " + std::to_string(rid));
    reply.resolve(nullptr);
  });
}

void add_opener_commands(CommandTable& table, UriLauncher& launcher) {
  table.add("plugin:opener|open", [&launcher](const json& args, const Reply& reply) {
    const std::string path = args::text(args, "path");
    // Any text in "with" is refused before anything is opened.
    if (args::optional_text(args, "with"))
      throw InvalidArgs("opening with a named program is not supported");
    open_external(launcher, path);
    reply.resolve(nullptr);
  });
}

void add_notification_commands(CommandTable& table, const AppIdentity& identity) {
  table.add("plugin:notification|is_permission_granted",
            [](const json&, const Reply& reply) { reply.resolve(true); });
  table.add("plugin:notification|request_permission",
            [](const json&, const Reply& reply) { reply.resolve("granted"); });
  table.add("plugin:notification|notify", [app = identity.name](const json& args,
                                                                const Reply& reply) {
    // Options may come nested under "options" or as the arguments themselves, so both {title} and
    // {options: {title}} work.
    const json& options = args.contains("options") ? args::object(args, "options") : args;
    const std::string title = args::text(options, "title");
    const std::string body = args::optional_text(options, "body").value_or("");
    // The desktop's notification service; fire and forget, as a
    // notification that cannot be shown is no failure of the page's.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus != nullptr) {
      // The call is queued without a reply handler, so a failure of the notification service is
      // never seen here, and the session connection reference is dropped right after queuing.
      g_dbus_connection_call(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                             "org.freedesktop.Notifications", "Notify",
                             g_variant_new("(susssasa{sv}i)", app.c_str(), 0u, "tandor-scheduling",
                                           title.c_str(), body.c_str(), nullptr, nullptr, -1),
                             nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
      g_object_unref(bus);
    }
    reply.resolve(nullptr);
  });
}

}  // namespace tandor::desktop
