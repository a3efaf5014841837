// Failures a handler raises. The dispatcher turns each into a JSON reply
// {"error": message} with its status; the message is shown to users as it stands,
// so it is one plain sentence.
#pragma once

#include <stdexcept>
#include <string>

namespace tandor {

class ApiError : public std::runtime_error {
 public:
  ApiError(unsigned status, std::string message)
      : std::runtime_error(std::move(message)), status_(status) {}
  unsigned status() const { return status_; }

 private:
  unsigned status_;
};

inline ApiError bad_request(std::string m) { return {400, std::move(m)}; }
inline ApiError unauthorized(std::string m) { return {401, std::move(m)}; }
inline ApiError forbidden(std::string m) { return {403, std::move(m)}; }
inline ApiError not_found(std::string m = "Not found.") { return {404, std::move(m)}; }
inline ApiError conflict(std::string m) { return {409, std::move(m)}; }
inline ApiError too_many_requests(std::string m) { return {429, std::move(m)}; }
inline ApiError unavailable(std::string m) { return {503, std::move(m)}; }

}  // namespace tandor
