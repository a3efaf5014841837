// Strict standard base64 (RFC 4648 alphabet, with padding) as used by minisign
// files and the release manifest.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tandor::updater {

// Decodes text; surrounding whitespace is ignored, anything else that is not
// base64 gives nullopt.
std::optional<std::string> decode_base64(std::string_view text);

// Encodes bytes (used by tests and tooling to build manifests).
std::string encode_base64(std::string_view bytes);

}  // namespace tandor::updater
