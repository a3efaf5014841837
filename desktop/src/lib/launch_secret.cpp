/*
 * Builds the per-launch secret from getrandom bytes as lower-case hex, and checks a received
 * secret against it without stopping at the first differing byte.
 */
#include "lib/launch_secret.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tandor::desktop {

std::string make_launch_secret() {
  std::array<unsigned char, 32> bytes{};
  size_t filled = 0;
  // getrandom may fill fewer bytes than asked, so the loop resumes at the first unfilled byte; a
  // signal interruption (EINTR) retries, and any other failure throws.
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot read the system's random source: ") +
                               std::strerror(errno));
    }
    filled += static_cast<size_t>(got);
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    // Each byte yields two digits, high nibble first: 0x3c becomes "3c", so the 32 bytes give 64
    // characters.
    hex.push_back(digits[b >> 4]);
    hex.push_back(digits[b & 0x0f]);
  }
  return hex;
}

bool secrets_equal(std::string_view expected, std::string_view given) {
  // The length of the expected secret is no secret; its bytes are.
  if (expected.size() != given.size()) return false;
  // Every byte pair is XORed and ORed in, so the loop always runs the full length and the result
  // is zero only when all bytes match.
  unsigned char difference = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  return difference == 0;
}

}  // namespace tandor::desktop
