// Small text helpers shared by the modules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tandor {

std::string trim(std::string_view s);
std::string to_lower_ascii(std::string_view s);
std::vector<std::string> split(std::string_view s, char sep);
// Number of Unicode code points in UTF-8 text (limits count characters, not bytes).
size_t utf8_length(std::string_view s);
bool looks_like_email(std::string_view s);
// s without control characters: C0 (tab and line breaks included), DEL, C1, and
// the Unicode line and paragraph separators U+2028 and U+2029. For names and
// other one-line texts that may reach mail bodies or headers. s must be UTF-8.
std::string strip_control_chars(std::string_view s);

}  // namespace tandor
