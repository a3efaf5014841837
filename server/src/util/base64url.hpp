// Unpadded base64url (RFC 4648 section 5), as JWT segments use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tandor {

std::string base64url_encode(std::string_view bytes);
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace tandor
