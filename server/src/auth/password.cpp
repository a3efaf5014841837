#include "auth/password.hpp"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "http/api_error.hpp"

namespace tandor {

namespace {

constexpr const char* kBusy =
    "The service is busy checking passwords just now. Please try again in a moment.";
constexpr long long kRetryAfterSeconds = 2;
constexpr auto kMaxWait = std::chrono::seconds(1);

// A counting semaphore with a bounded queue. Argon2id runs on one core, so half
// the cores hash and the rest serve everything else. Waiting callers hold a
// worker thread, so the queue is short: with the default worker count (twice
// the cores, at least four), a quarter of the workers or more stay free for
// other requests however many sign-ins arrive.
class HashCapacity {
 public:
  HashCapacity()
      : slots_(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u)),
        max_waiting_(2 * slots_) {}

  void acquire() {
    std::unique_lock lock(mutex_);
    if (busy_ < slots_) {
      ++busy_;
      return;
    }
    if (waiting_ >= max_waiting_) throw unavailable(kBusy, kRetryAfterSeconds);
    ++waiting_;
    const bool got = freed_.wait_for(lock, kMaxWait, [this] { return busy_ < slots_; });
    --waiting_;
    if (!got) throw unavailable(kBusy, kRetryAfterSeconds);
    ++busy_;
  }

  void release() {
    {
      std::lock_guard lock(mutex_);
      --busy_;
    }
    freed_.notify_one();
  }

 private:
  const unsigned slots_;
  const unsigned max_waiting_;
  unsigned busy_ = 0;
  unsigned waiting_ = 0;
  std::mutex mutex_;
  std::condition_variable freed_;
};

HashCapacity& capacity() {
  static HashCapacity c;
  return c;
}

class HashSlot {
 public:
  HashSlot() { capacity().acquire(); }
  ~HashSlot() { capacity().release(); }
  HashSlot(const HashSlot&) = delete;
  HashSlot& operator=(const HashSlot&) = delete;
};

}  // namespace

std::string hash_password(const std::string& password) {
  HashSlot slot;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

bool verify_password(const std::string& stored_hash, const std::string& password) {
  HashSlot slot;
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

void burn_password_check(const std::string& password) {
  // Made once, before this call takes its own slot.
  static const std::string dummy = hash_password("not-a-real-password");
  (void)verify_password(dummy, password);
}

}  // namespace tandor
