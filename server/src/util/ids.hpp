// Record identifiers are random (version 4) UUID texts in lower case.
#pragma once

#include <string>
#include <string_view>

namespace tandor {

std::string new_uuid();
bool is_uuid(std::string_view text);

}  // namespace tandor
