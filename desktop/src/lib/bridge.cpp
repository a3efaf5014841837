/*
 * Connects a web view's script message handler and load events to the command table. Each string
 * message must pass the origin check on the view's URI, be a JSON object, carry the matching
 * secret, an integer id and a string cmd, and is then dispatched. Its Reply evaluates a settle
 * script in the page. A message failing any check only increments refused_. Committed loads bump
 * page_generation_; replies and deliver calls compare the generation they hold, so an answer for
 * an earlier page is dropped. The destructor disconnects both handlers, which carry this as user
 * data.
 */
#include "lib/bridge.hpp"

#include "lib/launch_secret.hpp"
#include "lib/origin.hpp"
#include "lib/page_script.hpp"
#include "lib/settle_script.hpp"

namespace tandor::desktop {

Bridge::Bridge(WebKitWebView* web_view, const CommandTable& commands, std::string secret,
               std::vector<std::string> trusted_origins)
    : web_view_(web_view),
      commands_(commands),
      secret_(std::move(secret)),
      trusted_origins_(std::move(trusted_origins)) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_view_);
  // The detailed signal name built next pairs with this registration, so only messages for this
  // handler name reach on_script_message.
  webkit_user_content_manager_register_script_message_handler(content, message_handler_name);
  const std::string signal = std::string("script-message-received::") + message_handler_name;
  message_handler_ = g_signal_connect(content, signal.c_str(), G_CALLBACK(on_script_message), this);
  load_handler_ = g_signal_connect(web_view_, "load-changed", G_CALLBACK(on_load_changed), this);
}

Bridge::~Bridge() {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_view_);
  g_signal_handler_disconnect(content, message_handler_);
  g_signal_handler_disconnect(web_view_, load_handler_);
}

void Bridge::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                               gpointer self) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  auto* bridge = static_cast<Bridge*>(self);
  // Only JSON text is accepted; objects, numbers and other values count as refused.
  if (!jsc_value_is_string(value)) {
    ++bridge->refused_;
    return;
  }
  // jsc_value_to_string allocates, and the string is freed after the synchronous handle_message
  // returns.
  char* text = jsc_value_to_string(value);
  bridge->handle_message(text);
  g_free(text);
}

void Bridge::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // Only the commit counts: from then on the old document's callback ids no longer apply, and the
  // hook runs so page-bound state can be reset.
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* bridge = static_cast<Bridge*>(self);
  ++bridge->page_generation_;
  if (bridge->new_page_hook_) bridge->new_page_hook_();
}

void Bridge::handle_message(const std::string& text) {
  const char* uri = webkit_web_view_get_uri(web_view_);
  // The origin comes from the web view's current URI. A view with no URI refuses every message.
  if (uri == nullptr || !has_trusted_origin(uri, trusted_origins_)) {
    ++refused_;
    return;
  }
  // With exceptions off, bad JSON yields a discarded value, which fails is_object and is refused.
  const auto message = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!message.is_object()) {
    ++refused_;
    return;
  }
  const auto secret = message.find("secret");
  const auto id = message.find("id");
  const auto cmd = message.find("cmd");
  // A float id such as 1.5, a non-string secret or a missing cmd refuses the message just as a
  // wrong secret does.
  if (secret == message.end() || !secret->is_string() ||
      !secrets_equal(secret_, secret->get_ref<const std::string&>()) || id == message.end() ||
      !id->is_number_integer() || cmd == message.end() || !cmd->is_string()) {
    ++refused_;
    return;
  }

  const std::int64_t call_id = id->get<std::int64_t>();
  // If a page commits before the handler replies, for example from a worker, this generation no
  // longer matches and the settle script is not run.
  const std::uint64_t generation = page_generation_;
  Reply reply([this, call_id, generation](bool ok, const nlohmann::json& value) {
    if (generation != page_generation_) return;
    evaluate(settle_script(call_id, ok, value));
  });
  const auto args = message.find("args");
  // A missing args becomes an empty object. A present non-object args is passed through and
  // rejected by dispatch.
  commands_.dispatch(cmd->get<std::string>(),
                     args == message.end() ? nlohmann::json::object() : *args, reply);
}

void Bridge::deliver(std::uint64_t generation, std::int64_t callback,
                     const nlohmann::json& message) {
  if (generation != page_generation_) return;
  evaluate(deliver_script(callback, message));
}

void Bridge::evaluate(const std::string& script) {
  // No cancellable and no callback, so the result or any script error is not reported back.
  webkit_web_view_evaluate_javascript(web_view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tandor::desktop
