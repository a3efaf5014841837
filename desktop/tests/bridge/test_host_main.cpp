// tandor-scheduling-test-host: the release program with one test-only hook:
// TANDOR_TEST_SERVICE_BASE_URL replaces the compiled service base URL, so GUI
// tests and benchmarks can point the real UI at a tandor-server on any port.
// The program users run (tandor-scheduling) reads no environment. Where the
// release table holds only the placeholder page, the build gives this host a
// table of the UI built for it (see tests/CMakeLists.txt).
#include <cstdlib>

#include "build_settings.hpp"
#include "commands/ai/module_parser.hpp"
#include "commands/ai/on_device_module.hpp"
#include "lib/host.hpp"

#ifdef TANDOR_TEST_HOST_OWN_UI
namespace tandor::desktop_test {
std::span<const tandor::EmbeddedFile> ui_files();
}
#endif

int main() {
  using namespace tandor::desktop;
  HostSetup setup;
#ifdef TANDOR_TEST_HOST_OWN_UI
  setup.files = tandor::desktop_test::ui_files();
#else
  setup.files = tandor::embedded_files();
#endif
  const char* base = std::getenv("TANDOR_TEST_SERVICE_BASE_URL");
  setup.service_base_url = base != nullptr ? base : build::service_base_url;
  setup.update_endpoint = build::update_endpoint;
  setup.update_public_key = build::update_public_key;
  setup.parser = std::make_shared<ai::ModuleParser>(ai::on_device_module());
  setup.launcher = std::make_shared<DesktopUriLauncher>();
  run_host(std::move(setup));
}
