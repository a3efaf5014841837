// The one source of "now" for the service. Every rule that depends on the time
// (token expiry, code expiry, throttling windows) asks an injected Clock, so tests
// can move time without sleeping.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tandor {

// Milliseconds since the Unix epoch, UTC.
using EpochMs = std::int64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual EpochMs now_ms() const = 0;
};

class SystemClock final : public Clock {
 public:
  EpochMs now_ms() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

// The system clock plus an offset that only moves forward. Used when the server
// runs with the test clock enabled, so black-box tests can expire codes and tokens.
class AdjustableClock final : public Clock {
 public:
  EpochMs now_ms() const override { return system_.now_ms() + offset_ms_.load(); }
  void advance(EpochMs ms) { offset_ms_ += ms; }

 private:
  SystemClock system_;
  std::atomic<EpochMs> offset_ms_{0};
};

}  // namespace tandor
