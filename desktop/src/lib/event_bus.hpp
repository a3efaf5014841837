// The page's event listeners, kept by the host: plugin:event|listen registers a
// page callback for an event name; emit hands the payload to every callback
// listening for that name. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tandor::desktop {

class EventBus {
 public:
  // Delivers a message to a page callback (Bridge::deliver).
  using Deliver = std::function<void(std::int64_t callback, const nlohmann::json& message)>;

  explicit EventBus(Deliver deliver);

  // Returns the listener's event id.
  std::int64_t listen(std::string event, std::int64_t callback);
  void unlisten(const std::string& event, std::int64_t event_id);
  // Each listener receives {event, id, payload}; returns how many did.
  size_t emit(const std::string& event, const nlohmann::json& payload);
  // Listeners go with the page that registered them.
  void clear() { listeners_.clear(); }

 private:
  struct Listener {
    std::string event;
    std::int64_t callback;
  };
  Deliver deliver_;
  std::int64_t next_id_ = 1;
  std::map<std::int64_t, Listener> listeners_;
};

// Event names are non-empty and use letters, digits, "-", "/", ":" and "_".
bool valid_event_name(const std::string& event);

}  // namespace tandor::desktop
