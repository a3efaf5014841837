/*
 * Turns the module's answer text into drafts. read_answer refuses an answer that is blank after
 * Unicode trimming and parses the rest strictly; each model draft then passes through shift_draft
 * with the same context.
 */
#include "commands/ai/model_answer.hpp"

#include <stdexcept>

#include "commands/ai/shift_draft.hpp"
#include "commands/ai/unicode_space.hpp"

namespace tandor::desktop::ai {

namespace {

using nlohmann::json;

json read_answer(std::string_view answer) {
  if (trim_unicode_space(answer).empty()) throw std::runtime_error(unavailable_text);
  return json::parse(answer);  // strict: anything after the value is an error
}

}  // namespace

nlohmann::ordered_json shift_answer(std::string_view answer, const ParseContext& context) {
  return shift_draft(read_answer(answer), context);
}

nlohmann::ordered_json schedule_answer(std::string_view answer, const ParseContext& context) {
  const json value = read_answer(answer);
  // get<array_t> throws a type error when "shifts" is not an array; an empty array gives an empty
  // result.
  const auto shifts = value.at("shifts").get<json::array_t>();
  auto drafts = nlohmann::ordered_json::array();
  for (const auto& model_draft : shifts) drafts.push_back(shift_draft(model_draft, context));
  return drafts;
}

}  // namespace tandor::desktop::ai
