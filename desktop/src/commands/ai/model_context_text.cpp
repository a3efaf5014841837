/*
 * Builds the names-only context JSON from a ParseContext: three arrays of entry names under the
 * keys locations, serviceTypes and staff, kept in that order by ordered_json.
 */
#include "commands/ai/model_context_text.hpp"

namespace tandor::desktop::ai {

namespace {

nlohmann::ordered_json names_of(const std::vector<ContextEntry>& entries) {
  auto names = nlohmann::ordered_json::array();
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

}  // namespace

std::string model_context_text(const ParseContext& context) {
  nlohmann::ordered_json text;
  text["locations"] = names_of(context.locations);
  text["serviceTypes"] = names_of(context.services);
  text["staff"] = names_of(context.staff);
  return text.dump();
}

}  // namespace tandor::desktop::ai
