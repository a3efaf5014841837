// The UUID texts the page may send as record ids, and the one form the host
// answers with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tandor::desktop::ai {

// Accepts 32 hex digits, the hyphenated 8-4-4-4-12 form (36 characters), that
// form in braces (38) or after "urn:uuid:" (45), hex letters in either case.
// Returns the hyphenated lower-case form, or nothing for any other text.
std::optional<std::string> canonical_uuid(std::string_view text);

}  // namespace tandor::desktop::ai
