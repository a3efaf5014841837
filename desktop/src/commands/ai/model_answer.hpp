// Reading the request parser module's answer text into the commands' results.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "commands/ai/parse_context.hpp"

namespace tandor::desktop::ai {

// The failure of every empty answer: the module answers with an empty text
// when it has no model, when generation failed and when encoding failed.
inline constexpr const char* unavailable_text = "Apple Intelligence is unavailable on this device";

// answer is one model draft as JSON; the result one ShiftDraft (shift_draft).
// Throws std::runtime_error(unavailable_text) when answer is empty after
// trimming Unicode white space, and nlohmann::json::exception (whose text is
// the failure) when it is not one JSON value, possibly with white space around
// it, or has the wrong shape.
nlohmann::ordered_json shift_answer(std::string_view answer, const ParseContext& context);

// answer is {"shifts": [model draft, ...]} (other keys ignored); the result
// the array of ShiftDrafts in the same order, possibly empty. Failures as
// shift_answer; a missing "shifts" is out_of_range "key 'shifts' not found".
nlohmann::ordered_json schedule_answer(std::string_view answer, const ParseContext& context);

}  // namespace tandor::desktop::ai
