// One draft of the parser's answer made into the ShiftDraft the page receives.
#pragma once

#include <nlohmann/json.hpp>

#include "commands/ai/parse_context.hpp"

namespace tandor::desktop::ai {

// model_draft is an object of optional texts (missing and null both mean
// absent; other keys ignored). The result always holds, in this order,
// staffId, staffName, locationId, serviceTypeId, startTime, endTime, rrule,
// date, notes, absent values as null. The three names are resolved against
// their lists (resolve_name); staffName stays, untrimmed, only when it
// resolved; the location and service type names are not passed on. The other
// five are copied unchecked. Throws nlohmann::json::type_error when
// model_draft is not an object or one of its fields is neither text nor null.
nlohmann::ordered_json shift_draft(const nlohmann::json& model_draft, const ParseContext& context);

}  // namespace tandor::desktop::ai
