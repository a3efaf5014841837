#include "lib/host.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "commands/ai/ai_commands.hpp"
#include "commands/app_commands.hpp"
#include "commands/process_commands.hpp"
#include "commands/shell_commands.hpp"
#include "commands/updater_commands.hpp"
#include "commands/window_commands.hpp"
#include "lib/embedded_scheme.hpp"
#include "lib/event_bus.hpp"
#include "lib/gobject_ptr.hpp"
#include "lib/launch_secret.hpp"
#include "lib/navigation_policy.hpp"
#include "lib/origin.hpp"
#include "lib/page_script.hpp"
#include "lib/resource_table.hpp"

namespace tandor::desktop {

namespace {

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "tandor-scheduling: %s\n", message.c_str());
  std::exit(1);
}

struct MainLoopExit {
  int status = 0;
};

void on_window_destroyed(GtkWidget*, gpointer exit) {
  static_cast<MainLoopExit*>(exit)->status = 0;
  gtk_main_quit();
}

}  // namespace

void run_host(HostSetup setup) {
  g_set_prgname("tandor-scheduling");
  g_set_application_name(setup.identity.name.c_str());
  if (!gtk_init_check(nullptr, nullptr)) fatal("cannot open the display");
  gtk_window_set_default_icon_name("tandor-scheduling");

  // 1. The builder's defaults: the per-launch secret and the bridge script.
  std::string secret;
  try {
    secret = make_launch_secret();
  } catch (const std::exception& e) {
    fatal(e.what());
  }
  std::vector<std::string> trusted{std::string(app_origin)};
  std::string start_page = std::string(app_origin) + "/";
  if (setup.dev_server_url) {
    const auto dev = origin_of(*setup.dev_server_url);
    if (!dev) fatal("invalid development server address " + *setup.dev_server_url);
    trusted.push_back(*dev);
    start_page = *setup.dev_server_url;
  }

  auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  {
    // 2. The link-click routing and 3. the notification interface ride in the
    // same document-start script as the bridge; top frame of trusted origins only.
    const std::string source = page_script({secret, setup.service_base_url});
    std::vector<std::string> patterns;
    for (const auto& origin : trusted) patterns.push_back(origin + "/*");
    std::vector<const char*> allow;
    for (const auto& p : patterns) allow.push_back(p.c_str());
    allow.push_back(nullptr);
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow.data(), nullptr);
    webkit_user_content_manager_add_script(content.get(), script);
    webkit_user_script_unref(script);
  }

  // 4. Updater settings.
  tandor::updater::UpdaterSettings updater;
  updater.endpoint = setup.update_endpoint;
  updater.public_key = setup.update_public_key;
  updater.current_version = setup.identity.version;
  MainLoopExit exit;
  // 5. Process: restart and exit.
  const ProcessControl process = current_process([&exit](int status) {
    exit.status = status;
    gtk_main_quit();
  });
  // The installed tree is the prefix holding bin/tandor-scheduling; release
  // archives carry bin/ and share/ from that prefix.
  updater.install_dir = process.executable.parent_path().parent_path();
  // A copy under /usr belongs to the system's package manager, which updates it;
  // replacing the prefix there would take other programs' files with it.
  if (updater.install_dir == "/usr" || updater.install_dir.string().rfind("/usr/", 0) == 0) {
    updater.public_key.clear();
  }

  // 7. The compiled configuration: the file table behind the scheme, the
  // window, the permission set.
  auto context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new());
  EmbeddedScheme scheme(setup.files);
  scheme.register_on(context.get());
  {
    std::vector<WebKitSecurityOrigin*> origins;
    GList* allowed = nullptr;
    for (const auto& origin : trusted) {
      origins.push_back(webkit_security_origin_new_for_uri((origin + "/").c_str()));
      allowed = g_list_append(allowed, origins.back());
    }
    webkit_web_context_initialize_notification_permissions(context.get(), allowed, nullptr);
    g_list_free(allowed);
    for (auto* origin : origins) webkit_security_origin_unref(origin);
  }

  auto* web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(),
                                                "user-content-manager", content.get(), nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(web_view);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, setup.console_to_stdout);

  MainWindow window(setup.window, web_view);
  g_signal_connect(window.window(), "destroy", G_CALLBACK(on_window_destroyed), &exit);

  CommandTable commands(setup.window.label, main_window_permissions());
  Bridge bridge(web_view, commands, secret, trusted);
  EventBus events([&bridge](std::int64_t callback, const nlohmann::json& message) {
    bridge.deliver(bridge.page_generation(), callback, message);
  });
  bridge.on_new_page([&events] { events.clear(); });
  ResourceTable resources;
  NavigationPolicy navigation(web_view, trusted, *setup.launcher);

  add_opener_commands(commands, *setup.launcher);
  add_notification_commands(commands, setup.identity);
  add_updater_commands(commands, updater, resources, bridge);
  add_process_commands(commands, process);
  // 6. The own commands.
  ai::add_ai_commands(commands, setup.parser);
  add_app_commands(commands, setup.identity);
  add_event_commands(commands, events);
  add_resource_commands(commands, resources);
  add_window_commands(commands, window);
  add_webview_commands(commands, window);
  HostParts parts{window, bridge, process};
  if (setup.extend) setup.extend(commands, parts);

  // 8. Run: show the window, load the page, run the loop.
  window.show();
  webkit_web_view_load_uri(web_view, start_page.c_str());
  gtk_main();
  std::fflush(stdout);
  // Worker threads may still be blocked in a parse or a download; they end
  // with the process rather than being waited for.
  std::exit(exit.status);
}

}  // namespace tandor::desktop
