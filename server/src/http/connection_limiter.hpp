// Caps open connections in total and per client address (the TCP peer's
// address; behind a proxy that is the proxy). A connection that fits gets a
// Slot, which holds its place until the Slot is destroyed; one past either cap
// gets none and is to be closed at once. Thread-safe; the limiter must outlive
// every Slot it hands out.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace tandor {

class ConnectionLimiter {
 public:
  class Slot {
   public:
    Slot(Slot&& other) noexcept;
    Slot& operator=(Slot&&) = delete;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot();

   private:
    friend class ConnectionLimiter;
    Slot(ConnectionLimiter* owner, std::string client)
        : owner_(owner), client_(std::move(client)) {}
    ConnectionLimiter* owner_;
    std::string client_;
  };

  ConnectionLimiter(size_t max_total, size_t max_per_client)
      : max_total_(max_total), max_per_client_(max_per_client) {}

  // A place for one more connection from `client`, or nullopt past a cap.
  std::optional<Slot> try_acquire(const std::string& client);

  size_t open_connections() const;
  size_t max_total() const { return max_total_; }
  size_t max_per_client() const { return max_per_client_; }

 private:
  void release(const std::string& client);

  const size_t max_total_;
  const size_t max_per_client_;
  mutable std::mutex mutex_;
  size_t total_ = 0;
  std::unordered_map<std::string, size_t> per_client_;
};

}  // namespace tandor
