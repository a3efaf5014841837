/*
 * Fills a HostSetup from the embedded UI files, the compiled build settings, an on-device parser
 * module and a desktop URI launcher, then passes it to run_host. Development builds also point the
 * host at a local development server.
 */
#include "run.hpp"

#include <memory>

#include "build_settings.hpp"
#include "commands/ai/module_parser.hpp"
#include "commands/ai/on_device_module.hpp"
#include "lib/host.hpp"

namespace tandor::desktop {

void run() {
  HostSetup setup;
  setup.files = tandor::embedded_files();
#ifdef TANDOR_DESKTOP_DEV_SERVER
  setup.dev_server_url = "http://127.0.0.1:5173/";
#endif
  setup.service_base_url = build::service_base_url;
  setup.update_endpoint = build::update_endpoint;
  setup.update_public_key = build::update_public_key;
  setup.parser = std::make_shared<ai::ModuleParser>(ai::on_device_module());
  setup.launcher = std::make_shared<DesktopUriLauncher>();
  run_host(std::move(setup));
}

}  // namespace tandor::desktop
