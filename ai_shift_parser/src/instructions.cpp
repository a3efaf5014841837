/*
 * Joins fixed instruction texts with the caller's context and builds the prompt from today's date
 * and the request. Context and request are appended byte for byte, without escaping or checks.
 */
#include "instructions.hpp"

namespace ai_shift_parser {

const std::string_view base_instructions =
    "You convert a workforce scheduling request into structured fields.\n"
    "Only use staff, location, and service-type names that appear in the context JSON below; "
    "if there is no clear match, leave that field null. Never invent names. Use the current "
    "date provided in the prompt to resolve relative dates like \"tomorrow\" or \"next Monday\".";

const std::string_view schedule_instructions_suffix =
    "\nBreak the request into one entry per distinct shift or recurring series. A request "
    "mentioning several people, days, or locations should produce multiple entries.\n"
    "Context: ";

// The shift variant adds "\nContext: " itself, while the schedule suffix already ends with
// "Context: ", so both texts end with the context in the same way.
std::string shift_instructions(std::string_view context_text) {
  std::string text{base_instructions};
  text += "\nContext: ";
  text += context_text;
  return text;
}

std::string schedule_instructions(std::string_view context_text) {
  std::string text{base_instructions};
  text += schedule_instructions_suffix;
  text += context_text;
  return text;
}

// For example, today "2026-12-16" and request "Jane Monday 9-5" give "Today is 2026-12-16.
// Request: Jane Monday 9-5".
std::string prompt_text(std::string_view today, std::string_view request) {
  std::string text = "Today is ";
  text += today;
  text += ". Request: ";
  text += request;
  return text;
}

}  // namespace ai_shift_parser
