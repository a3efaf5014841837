/*
 * Puts the module behind the RequestParser seam: each parse call turns the context into its
 * names-only text, blocks on the module, then hands the raw answer and the full context to the
 * answer readers, which need the ids that the module never sees.
 */
#include "commands/ai/module_parser.hpp"

#include "commands/ai/model_answer.hpp"
#include "commands/ai/model_context_text.hpp"

namespace tandor::desktop::ai {

ModuleParser::ModuleParser(ModelModule module) : module_(std::move(module)) {}

bool ModuleParser::available() { return module_.is_available(); }

nlohmann::ordered_json ModuleParser::parse_shift(const std::string& text,
                                                 const ParseContext& context) {
  // The context text is rebuilt on every call; nothing is cached between requests.
  return shift_answer(module_.parse_shift(text, model_context_text(context)), context);
}

nlohmann::ordered_json ModuleParser::parse_schedule(const std::string& text,
                                                    const ParseContext& context) {
  return schedule_answer(module_.parse_schedule(text, model_context_text(context)), context);
}

}  // namespace tandor::desktop::ai
