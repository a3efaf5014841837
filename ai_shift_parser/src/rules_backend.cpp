#include "rules_backend.hpp"

#include "rules/rules_engine.hpp"
#include "schema.hpp"

namespace ai_shift_parser {

std::string rules_backend::generate(const generation_request& request) const {
  try {
    const rules::engine_input input{request.request, request.context, request.today,
                                    request.numeric_dates};
    if (request.schema == answer_schema::shift_draft) return to_json(rules::parse_shift(input));
    return to_json(rules::parse_schedule(input));
  } catch (...) {
    // Out of memory is the only way here; every failure is an empty answer.
    return {};
  }
}

}  // namespace ai_shift_parser
