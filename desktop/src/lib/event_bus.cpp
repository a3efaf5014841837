/*
 * Keeps page listeners in a map ordered by id and sends emitted events through the Deliver
 * function given at construction. Ids come from a counter starting at 1 that clear does not reset,
 * so an id is not handed out twice. Delivery follows id order, which is registration order.
 */
#include "lib/event_bus.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tandor::desktop {

EventBus::EventBus(Deliver deliver) : deliver_(std::move(deliver)) {}

std::int64_t EventBus::listen(std::string event, std::int64_t callback) {
  const std::int64_t id = next_id_++;
  listeners_.emplace(id, Listener{std::move(event), callback});
  return id;
}

void EventBus::unlisten(const std::string& event, std::int64_t event_id) {
  const auto it = listeners_.find(event_id);
  // Removes the listener only when the id exists and its event name matches; any other pairing
  // does nothing.
  if (it != listeners_.end() && it->second.event == event) listeners_.erase(it);
}

size_t EventBus::emit(const std::string& event, const nlohmann::json& payload) {
  // Copied first: a listener's page code may unlisten while we deliver.
  std::vector<std::pair<std::int64_t, std::int64_t>> targets;
  for (const auto& [id, listener] : listeners_)
    if (listener.event == event) targets.emplace_back(id, listener.callback);
  for (const auto& [id, callback] : targets)
    deliver_(callback, {{"event", event}, {"id", id}, {"payload", payload}});
  // Counts the listeners targeted, whether or not the page still ran their callbacks.
  return targets.size();
}

bool valid_event_name(const std::string& event) {
  // Each char is passed as unsigned char, so isalnum never sees a negative value for bytes above
  // 127. "a:b/c-d_1" passes, while "" and "a b" fail.
  return !event.empty() && std::all_of(event.begin(), event.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

}  // namespace tandor::desktop
