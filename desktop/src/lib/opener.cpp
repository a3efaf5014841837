/*
 * Decides which addresses may leave the app and hands allowed ones to GIO's default-handler
 * launch; open_external checks before launching, so a refused address never reaches the launcher.
 */
#include "lib/opener.hpp"

#include <gio/gio.h>

#include <regex>

#include "lib/reply.hpp"

namespace tandor::desktop {

bool may_open_externally(std::string_view address) {
  // Built once; the scheme must be followed by at least one word character and then one more
  // character of any kind: "tel:1" fails, "tel:12" passes.
  static const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)",
                                  std::regex::ECMAScript);
  // ECMAScript "." stops at line terminators, as in the page's own pattern.
  return std::regex_search(address.begin(), address.end(), pattern);
}

void DesktopUriLauncher::launch(const std::string& address) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    // GIO's own message is preferred; the generic text covers a failure without a GError.
    std::string text = error != nullptr ? error->message : "cannot open " + address;
    g_clear_error(&error);
    throw CommandError(text);
  }
}

void open_external(UriLauncher& launcher, const std::string& address) {
  if (!may_open_externally(address))
    throw CommandError("address not allowed to be opened: " + address);
  launcher.launch(address);
}

}  // namespace tandor::desktop
