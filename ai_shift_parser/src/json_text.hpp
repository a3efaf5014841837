// Minimal compact JSON writing for the answers: strings are escaped the way
// a JSON encoder does (quote, backslash and control characters); the text is
// assumed to be valid UTF-8 already and is copied byte for byte otherwise.
#pragma once

#include <string>
#include <string_view>

namespace ai_shift_parser {

void append_json_string(std::string& out, std::string_view text);

}  // namespace ai_shift_parser
