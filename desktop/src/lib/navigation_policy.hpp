// Keeps the web view on the app: navigations and new-window requests to other
// origins never load in it. A web, mailto: or tel: address the user asked for
// goes to the desktop's default handler instead; everything else is refused.
// Also answers WebKit's permission requests: notifications are granted (the
// web Notification interface is backed by desktop notifications), the rest
// denied. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <vector>

#include "lib/opener.hpp"

namespace tandor::desktop {

enum class NavigationVerdict { load, open_externally, refuse };

// The rule for one navigation target: trusted origins (and about:blank, and
// blob: addresses of a trusted origin) load; other addresses that
// may_open_externally open outside; the rest are refused.
NavigationVerdict judge_navigation(std::string_view uri, const std::vector<std::string>& trusted);

class NavigationPolicy {
 public:
  // launcher must outlive the policy; the policy must outlive web_view's signals.
  NavigationPolicy(WebKitWebView* web_view, std::vector<std::string> trusted,
                   UriLauncher& launcher);
  ~NavigationPolicy();
  NavigationPolicy(const NavigationPolicy&) = delete;
  NavigationPolicy& operator=(const NavigationPolicy&) = delete;

 private:
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                        gpointer self);

  WebKitWebView* web_view_;
  std::vector<std::string> trusted_;
  UriLauncher& launcher_;
};

}  // namespace tandor::desktop
