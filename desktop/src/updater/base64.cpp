/*
 * Thin wrappers over libsodium's base64 routines in the original variant, which expects padding.
 */
#include "base64.hpp"

#include <sodium.h>

namespace tandor::updater {

namespace {

std::string_view trim(std::string_view text) {
  constexpr std::string_view space = " \t\r\n";
  const auto first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  // For " ab\n", first is 1 and the last non-space is at 2, giving "ab".
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  // Every 4 characters decode to at most 3 bytes, plus 3 spare; the real length comes back in
  // length.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  const char* end = nullptr;
  // No characters are ignored, so a decoded result always spans all of text.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

std::string encode_base64(std::string_view bytes) {
  // ENCODED_LEN includes the terminating NUL that sodium_bin2base64 writes, which is cut off
  // below.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

}  // namespace tandor::updater
