// tandor-scheduling-test-host: the release program with two test-only hooks:
// TANDOR_TEST_SERVICE_BASE_URL replaces the compiled service base URL, so GUI
// tests and benchmarks can point the real UI at a tandor-server on any port;
// TANDOR_TEST_PAGE_SCRIPT names a JavaScript file evaluated in the page once
// its first load has finished (its console output then goes to standard
// output), so GUI journeys can drive the real UI by element text instead of
// screen positions. The program users run (tandor-scheduling) reads no
// environment and has neither hook. Where the release table holds only the
// placeholder page, the build gives this host a table of the UI built for it
// (see tests/CMakeLists.txt).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "build_settings.hpp"
#include "commands/ai/module_parser.hpp"
#include "commands/ai/on_device_module.hpp"
#include "lib/host.hpp"

#ifdef TANDOR_TEST_HOST_OWN_UI
namespace tandor::desktop_test {
std::span<const tandor::EmbeddedFile> ui_files();
}
#endif

namespace {

// The driver script's text; it runs once, after the first finished load (the
// UI is one page that never reloads itself).
struct PageDriver {
  std::string source;
  bool ran = false;
};

void on_driver_evaluated(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (error != nullptr) {
    std::fprintf(stderr, "test page script failed: %s\n", error->message);
    g_error_free(error);
  }
  if (value != nullptr) g_object_unref(value);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* driver = static_cast<PageDriver*>(data);
  if (event != WEBKIT_LOAD_FINISHED || driver->ran) return;
  driver->ran = true;
  webkit_web_view_evaluate_javascript(view, driver->source.c_str(), -1, nullptr, "tandor-test-page-script.js",
                                      nullptr, on_driver_evaluated, nullptr);
}

// The file's text, or exits with status 1 when it cannot be read.
std::string read_script(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read the test page script %s\n", path);
    std::exit(1);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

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
  if (const char* script = std::getenv("TANDOR_TEST_PAGE_SCRIPT"); script != nullptr) {
    // Lives as long as the process, like the web view it is connected to.
    auto* driver = new PageDriver{read_script(script)};
    setup.console_to_stdout = true;
    setup.extend = [driver](CommandTable&, HostParts& parts) {
      g_signal_connect(parts.window.web_view(), "load-changed", G_CALLBACK(on_load_changed), driver);
    };
  }
  run_host(std::move(setup));
}
