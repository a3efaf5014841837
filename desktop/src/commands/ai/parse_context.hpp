// The ParseContext argument of the parse commands: the organisation's staff,
// locations and service types as the page sent them, each entry an id and the
// name the parser may use. Lists keep the page's order, which decides ties.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tandor::desktop::ai {

struct ContextEntry {
  std::string id;  // hyphenated lower-case UUID, whatever form the page sent
  std::string name;
};

struct ParseContext {
  std::vector<ContextEntry> staff;
  std::vector<ContextEntry> locations;
  std::vector<ContextEntry> services;
};

// Reads {staff, locations, services}: a missing or null key is an empty list,
// other keys are ignored; every entry needs a text "id" holding a UUID (any
// form canonical_uuid accepts) and a text "name". Throws InvalidArgs naming
// the offending place, e.g. "context.staff[1].id must be a UUID".
ParseContext read_parse_context(const nlohmann::json& context);

}  // namespace tandor::desktop::ai
