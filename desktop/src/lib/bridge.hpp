// The page-to-host channel. Messages arrive through the script message handler
// "tandor" as JSON text {id, cmd, args, secret}. A message is dropped without
// an answer unless the web view shows a trusted origin and the secret matches;
// otherwise the command table dispatches it (permission check first) and the
// reply is evaluated in the page as __settle(id, ok, value). Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lib/command_table.hpp"

namespace tandor::desktop {

class Bridge {
 public:
  // web_view and commands must outlive the bridge.
  Bridge(WebKitWebView* web_view, const CommandTable& commands, std::string secret,
         std::vector<std::string> trusted_origins);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Counts committed page loads; callback ids are only meaningful within one.
  std::uint64_t page_generation() const { return page_generation_; }
  // Hands message to the page callback id (see page_script.hpp) registered by
  // the page of generation; dropped when that page has gone.
  void deliver(std::uint64_t generation, std::int64_t callback, const nlohmann::json& message);
  // Runs after each committed page load (the old page's listeners are gone).
  void on_new_page(std::function<void()> hook) { new_page_hook_ = std::move(hook); }

  // Messages dropped for a wrong origin, a wrong secret or a malformed shape.
  std::uint64_t refused_count() const { return refused_; }
  const std::vector<std::string>& trusted_origins() const { return trusted_origins_; }

  // Handles one message text as the script message handler received it.
  void handle_message(const std::string& text);

 private:
  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  void evaluate(const std::string& script);

  WebKitWebView* web_view_;
  const CommandTable& commands_;
  std::string secret_;
  std::vector<std::string> trusted_origins_;
  // Counts committed page loads: a reply or message meant for an earlier page
  // is dropped rather than settling a new page's call with the same id.
  std::uint64_t page_generation_ = 0;
  std::uint64_t refused_ = 0;
  std::function<void()> new_page_hook_;
  gulong message_handler_ = 0;
  gulong load_handler_ = 0;
};

}  // namespace tandor::desktop
