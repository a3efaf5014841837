/*
 * Builds the bridge user script by filling three placeholders in a fixed JavaScript template: the
 * secret, the config object and the message handler name. In the script, invoke posts a JSON
 * message carrying a fresh id and the secret, and keeps the promise's resolve and reject in
 * pending until the host calls __settle with that id. Callback ids come from the same counter and
 * are answered through __deliver, dropping entries registered as once. The guard at the top makes
 * a second run a no-op, and the frozen bridge is defined non-writable and non-configurable, so
 * page code cannot replace it.
 */
#include "lib/page_script.hpp"

#include "lib/settle_script.hpp"

namespace tandor::desktop {

namespace {

// Placeholders SECRET and CONFIG are replaced by JSON literals.
constexpr const char* script_template = R"JS((function () {
  'use strict';
  if (window.__TANDOR_NATIVE__ !== undefined) return;
  const SECRET = __SECRET__;
  const CONFIG = __CONFIG__;
  // Captured before any page script runs, so the page cannot swap them later.
  const handler = window.webkit.messageHandlers.__HANDLER__;
  const postMessage = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const pending = new Map();
  const callbacks = new Map();
  let nextId = 1;

  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      const id = nextId++;
      pending.set(id, { resolve: resolve, reject: reject });
      try {
        postMessage(stringify({ id: id, cmd: String(cmd), args: args === undefined ? {} : args, secret: SECRET }));
      } catch (e) {
        pending.delete(id);
        reject(String(e));
      }
    });
  }
  function settle(id, ok, value) {
    const call = pending.get(id);
    if (call === undefined) return;
    pending.delete(id);
    if (ok) call.resolve(value); else call.reject(value);
  }
  // Registers fn for messages from the host; the id travels in arguments
  // (progress channels, event handlers).
  function callback(fn, once) {
    const id = nextId++;
    callbacks.set(id, { fn: fn, once: once === true });
    return id;
  }
  function unregisterCallback(id) { callbacks.delete(id); }
  function deliver(id, message) {
    const entry = callbacks.get(id);
    if (entry === undefined) return;
    if (entry.once) callbacks.delete(id);
    entry.fn(message);
  }
  async function listen(event, fn) {
    const handlerId = callback(fn);
    const eventId = await invoke('plugin:event|listen', { event: event, handler: handlerId });
    return function unlisten() {
      unregisterCallback(handlerId);
      return invoke('plugin:event|unlisten', { event: event, eventId: eventId });
    };
  }
  function emit(event, payload) {
    return invoke('plugin:event|emit', { event: event, payload: payload === undefined ? null : payload });
  }

  const bridge = Object.freeze({
    invoke: invoke, callback: callback, unregisterCallback: unregisterCallback,
    listen: listen, emit: emit, __settle: settle, __deliver: deliver,
  });
  Object.defineProperty(window, '__TANDOR_NATIVE__', { value: bridge, writable: false, configurable: false });
  window.__TANDOR_CONFIG__ = Object.freeze(CONFIG);

  const EXTERNAL = /^(https?:\/\/|mailto:|tel:)/i;
  document.addEventListener('click', function (e) {
    if (e.defaultPrevented || e.button !== 0) return;
    const link = e.target instanceof Element ? e.target.closest('a') : null;
    if (link === null || link.target !== '_blank' || !EXTERNAL.test(link.href)) return;
    e.preventDefault();
    invoke('plugin:opener|open', { path: link.href }).catch(function (err) { console.error(err); });
  });

  document.addEventListener('mousedown', function (e) {
    if (e.button !== 0 || !(e.target instanceof Element)) return;
    if (!e.target.hasAttribute('data-tandor-drag-region')) return;
    e.preventDefault();
    const command = e.detail === 2 ? 'plugin:window|toggle_maximize' : 'plugin:window|start_dragging';
    invoke(command, { label: 'main' }).catch(function (err) { console.error(err); });
  });
})();
)JS";

// Replaces only the first occurrence and does nothing when the placeholder is absent; each
// placeholder appears once in the template.
void replace(std::string& text, const std::string& placeholder, const std::string& value) {
  const size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

std::string page_script(const PageScriptSettings& settings) {
  std::string script = script_template;
  replace(script, "__SECRET__", script_literal(settings.secret));
  // The config object has the single key serviceBaseUrl; the script freezes it into
  // window.__TANDOR_CONFIG__.
  replace(script, "__CONFIG__", script_literal({{"serviceBaseUrl", settings.service_base_url}}));
  // The handler name goes in bare, not as a literal, because the script uses it as a property
  // name: window.webkit.messageHandlers.tandor.
  replace(script, "__HANDLER__", message_handler_name);
  return script;
}

}  // namespace tandor::desktop
