// The names-only context the request parser module is given: compact JSON
// {"locations":[...],"serviceTypes":[...],"staff":[...]} holding the names in
// list order. Ids never leave the host.
#pragma once

#include <string>

#include "commands/ai/parse_context.hpp"

namespace tandor::desktop::ai {

std::string model_context_text(const ParseContext& context);

}  // namespace tandor::desktop::ai
