/*
 * Checks the page's context JSON and reads it into a ParseContext, stopping at the first bad entry
 * with an InvalidArgs whose text gives the dotted path, such as context.services[0].name.
 */
#include "commands/ai/parse_context.hpp"

#include "commands/ai/uuid_text.hpp"
#include "lib/reply.hpp"

namespace tandor::desktop::ai {

namespace {

using nlohmann::json;

std::string entry_text(const json& entry, const std::string& place, const char* key) {
  const std::string where = place + "." + key;
  const auto it = entry.find(key);
  // A null value counts as missing, so {"id": null} fails with "missing context.staff[0].id"
  // rather than with a type message.
  if (it == entry.end() || it->is_null()) throw InvalidArgs("missing " + where);
  if (!it->is_string()) throw InvalidArgs(where + " must be a string");
  return it->get<std::string>();
}

ContextEntry read_entry(const json& entry, const std::string& place) {
  if (!entry.is_object()) throw InvalidArgs(place + " must be an object");
  const std::string id = entry_text(entry, place, "id");
  std::string name = entry_text(entry, place, "name");
  // Both fields are checked as text before the UUID form is checked, so an entry with a malformed
  // id and a numeric name reports the name.
  auto canonical = canonical_uuid(id);
  if (!canonical) throw InvalidArgs(place + ".id must be a UUID");
  return {std::move(*canonical), std::move(name)};
}

std::vector<ContextEntry> read_list(const json& context, const char* key) {
  const std::string place = std::string("context.") + key;
  const auto it = context.find(key);
  if (it == context.end() || it->is_null()) return {};
  if (!it->is_array()) throw InvalidArgs(place + " must be an array");
  std::vector<ContextEntry> entries;
  entries.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i)
    entries.push_back(read_entry((*it)[i], place + "[" + std::to_string(i) + "]"));
  return entries;
}

}  // namespace

ParseContext read_parse_context(const json& context) {
  if (!context.is_object()) throw InvalidArgs("context must be an object");
  // The input key is "services", while the model context text calls the same list serviceTypes.
  return {read_list(context, "staff"), read_list(context, "locations"),
          read_list(context, "services")};
}

}  // namespace tandor::desktop::ai
