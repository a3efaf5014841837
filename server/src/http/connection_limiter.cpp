/*
 * Counts open connections in total and per client under one mutex. try_acquire() raises both
 * counts and returns a Slot, and the Slot's destructor calls release() to lower them again.
 */
#include "http/connection_limiter.hpp"

namespace tandor {

ConnectionLimiter::Slot::Slot(Slot&& other) noexcept
    : owner_(other.owner_), client_(std::move(other.client_)) {
  // The moved-from Slot no longer releases, so each acquisition is released exactly once.
  other.owner_ = nullptr;
}

ConnectionLimiter::Slot::~Slot() {
  if (owner_) owner_->release(client_);
}

std::optional<ConnectionLimiter::Slot> ConnectionLimiter::try_acquire(const std::string& client) {
  std::lock_guard lock(mutex_);
  // Both caps are checked and both counts raised under the same lock, so concurrent callers cannot
  // exceed either cap.
  if (total_ >= max_total_) return std::nullopt;
  const auto it = per_client_.find(client);
  const size_t mine = it == per_client_.end() ? 0 : it->second;
  if (mine >= max_per_client_) return std::nullopt;
  per_client_[client] = mine + 1;
  ++total_;
  return Slot(this, client);
}

void ConnectionLimiter::release(const std::string& client) {
  std::lock_guard lock(mutex_);
  --total_;
  const auto it = per_client_.find(client);
  // A client's entry is erased when its count reaches zero, so the map holds only clients with
  // open connections.
  if (it != per_client_.end() && --it->second == 0) per_client_.erase(it);
}

size_t ConnectionLimiter::open_connections() const {
  std::lock_guard lock(mutex_);
  return total_;
}

}  // namespace tandor
