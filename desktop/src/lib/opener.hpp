// Opening addresses outside the app: the address rule, and the launcher that
// hands an address to the desktop's default handler.
#pragma once

#include <string>
#include <string_view>

namespace tandor::desktop {

// True when the address matches "^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+":
// an e-mail address, a telephone number or a web address. file:, javascript:,
// data: and every other scheme are refused.
bool may_open_externally(std::string_view address);

// Hands addresses to something outside the web view. Main thread only.
class UriLauncher {
 public:
  virtual ~UriLauncher() = default;
  // Throws CommandError with the system's text when nothing can open it.
  virtual void launch(const std::string& address) = 0;
};

// The desktop's default handler for the address's scheme
// (g_app_info_launch_default_for_uri).
class DesktopUriLauncher final : public UriLauncher {
 public:
  void launch(const std::string& address) override;
};

// Checks the rule, then launches; throws CommandError
// "address not allowed to be opened: <address>" when the rule refuses it.
void open_external(UriLauncher& launcher, const std::string& address);

}  // namespace tandor::desktop
