// The user script the host injects into the app's top frame before the page's
// own script runs. It installs window.__TANDOR_CONFIG__ (the compiled settings
// the UI reads) and window.__TANDOR_NATIVE__ (the bridge: invoke, callbacks,
// events), routes clicks on target="_blank" links with web, mailto: and tel:
// addresses to plugin:opener|open, and turns presses on elements carrying
// data-tandor-drag-region into window drags (double click: toggle maximised).
#pragma once

#include <string>

namespace tandor::desktop {

// The name of the script message handler the bridge posts to.
inline constexpr const char* message_handler_name = "tandor";

struct PageScriptSettings {
  std::string secret;            // the per-launch secret
  std::string service_base_url;  // handed to the UI as __TANDOR_CONFIG__.serviceBaseUrl
};

std::string page_script(const PageScriptSettings& settings);

}  // namespace tandor::desktop
