// The texts handed to a language-model backend: instructions per entry point
// and the prompt. They are fixed product texts; a backend without a model (the
// rules backend) receives them too, so every backend sees the same request.
#pragma once

#include <string>
#include <string_view>

namespace ai_shift_parser {

// Shared opening of both instruction texts (329 characters).
extern const std::string_view base_instructions;
// Appended after the base text by the schedule instructions (172 characters,
// starting with a line feed and ending with "Context: ").
extern const std::string_view schedule_instructions_suffix;

// Base text, a line feed, "Context: " and the context text.
std::string shift_instructions(std::string_view context_text);
// Base text, the schedule suffix and the context text.
std::string schedule_instructions(std::string_view context_text);
// "Today is " + today ("yyyy-MM-dd", device zone) + ". Request: " + request.
std::string prompt_text(std::string_view today, std::string_view request);

}  // namespace ai_shift_parser
