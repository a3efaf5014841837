#include "lib/navigation_policy.hpp"

#include <exception>

#include "lib/origin.hpp"

namespace tandor::desktop {

NavigationVerdict judge_navigation(std::string_view uri, const std::vector<std::string>& trusted) {
  if (uri == "about:blank" || uri == "about:srcdoc") return NavigationVerdict::load;
  if (has_trusted_origin(uri, trusted)) return NavigationVerdict::load;
  // Downloads of generated files (CSV exports) use the page's own blob: URLs.
  constexpr std::string_view blob = "blob:";
  if (uri.starts_with(blob) && has_trusted_origin(uri.substr(blob.size()), trusted))
    return NavigationVerdict::load;
  if (may_open_externally(uri)) return NavigationVerdict::open_externally;
  return NavigationVerdict::refuse;
}

NavigationPolicy::NavigationPolicy(WebKitWebView* web_view, std::vector<std::string> trusted,
                                   UriLauncher& launcher)
    : web_view_(web_view), trusted_(std::move(trusted)), launcher_(launcher) {
  g_signal_connect(web_view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(web_view_, "permission-request", G_CALLBACK(on_permission_request), this);
}

NavigationPolicy::~NavigationPolicy() { g_signal_handlers_disconnect_by_data(web_view_, this); }

gboolean NavigationPolicy::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer self) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;  // responses: WebKit's defaults
  auto* policy = static_cast<NavigationPolicy*>(self);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  const NavigationVerdict verdict = judge_navigation(uri != nullptr ? uri : "", policy->trusted_);

  if (verdict == NavigationVerdict::load && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Only a followed link may open something outside, not a script setting
  // location: WebKit counts page code that runs inside the host's replies as a
  // user gesture, so the gesture flag alone would let any script through.
  if (verdict == NavigationVerdict::open_externally &&
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) {
    try {
      policy->launcher_.launch(uri);
    } catch (const std::exception&) {
      // Nothing can open it; the web view stays where it is either way.
    }
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean NavigationPolicy::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                                 gpointer) {
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request))
    webkit_permission_request_allow(request);
  else
    webkit_permission_request_deny(request);
  return TRUE;
}

}  // namespace tandor::desktop
