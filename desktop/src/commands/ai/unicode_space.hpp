// Trimming by the Unicode White_Space property, on UTF-8 text.
#pragma once

#include <string_view>

namespace tandor::desktop::ai {

// text without its leading and trailing White_Space code points (ASCII blanks
// and controls, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000). Bytes that are not well-formed UTF-8 are kept as they are.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace tandor::desktop::ai
