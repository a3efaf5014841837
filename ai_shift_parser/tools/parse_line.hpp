// One line of tandor-parse: a JSON request object in, the module's answer out.
//
// Input:  {"today":"yyyy-MM-dd","context":{"staff":[…],"locations":[…],
//          "services":[…]},"request":"…","mode":"schedule"|"shift"}
//         Lists hold plain names; "mode" defaults to "schedule"; without
//         "today" the device's date is used.
// Output: the answer JSON text, or "null" for an empty answer or a line that
//         is not such an object.
#pragma once

#include <string>
#include <string_view>

namespace ai_shift_parser::cli {

std::string answer_line(std::string_view line);

// The names-only context text the host would build from the three lists.
std::string context_text(std::string_view context_json);

}  // namespace ai_shift_parser::cli
