// Failures a handler raises. The dispatcher turns each into a JSON reply
// {"error": message} with its status; the message is shown to users as it stands,
// so it is one plain sentence.
#pragma once

#include <stdexcept>
#include <string>

#include "http/reply.hpp"

namespace tandor {

class ApiError : public std::runtime_error {
 public:
  // retry_after_seconds: when above zero, the reply carries a Retry-After header
  // (refusals for load: 429 past a rate limit, 503 past the hashing capacity).
  ApiError(unsigned status, std::string message, long long retry_after_seconds = 0)
      : std::runtime_error(std::move(message)),
        status_(status),
        retry_after_seconds_(retry_after_seconds) {}
  unsigned status() const { return status_; }
  long long retry_after_seconds() const { return retry_after_seconds_; }

 private:
  unsigned status_;
  long long retry_after_seconds_;
};

inline ApiError bad_request(std::string m) { return {400, std::move(m)}; }
inline ApiError unauthorized(std::string m) { return {401, std::move(m)}; }
inline ApiError forbidden(std::string m) { return {403, std::move(m)}; }
inline ApiError not_found(std::string m = "Not found.") { return {404, std::move(m)}; }
inline ApiError conflict(std::string m) { return {409, std::move(m)}; }
inline ApiError too_many_requests(std::string m, long long retry_after_seconds = 0) {
  return {429, std::move(m), retry_after_seconds};
}
inline ApiError unavailable(std::string m, long long retry_after_seconds = 0) {
  return {503, std::move(m), retry_after_seconds};
}

// The reply for e: {"error": sentence} with its status, and Retry-After when set.
inline Reply error_reply(const ApiError& e) {
  auto r = Reply::error(e.status(), e.what());
  if (e.retry_after_seconds() > 0) {
    r.headers.emplace_back("Retry-After", std::to_string(e.retry_after_seconds()));
  }
  return r;
}

}  // namespace tandor
