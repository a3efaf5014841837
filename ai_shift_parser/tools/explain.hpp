// tandor-parse --explain: how the rules engine read one request, stage by
// stage (tokens, recognised mentions, clauses after sharing, notes, drafts),
// for whoever has to debug a phrasing. Read-only over the engine.
#pragma once

#include <ostream>
#include <string_view>

#include "civil_date.hpp"

namespace ai_shift_parser::cli {

// `context_json` is {"staff":[…],"locations":[…],"services":[…]} with plain
// names or {"name":…} objects, as a tandor-parse input line carries it.
// Numeric dates are read in the order of the environment's locale.
void explain(std::string_view request, std::string_view context_json, civil_date today,
             std::ostream& out);

}  // namespace ai_shift_parser::cli
