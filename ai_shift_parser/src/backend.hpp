// The seam between the entry points and whatever turns a request into drafts.
// A backend receives everything a language model would be given (instruction
// text, prompt text) plus the parts it was built from, and answers the JSON
// text of the requested schema, or an empty text for "no answer".
#pragma once

#include <string>
#include <string_view>

#include "civil_date.hpp"
#include "date_order.hpp"

namespace ai_shift_parser {

enum class answer_schema { shift_draft, schedule };

struct generation_request {
  answer_schema schema;
  std::string_view instructions;  // shift or schedule instructions, context appended
  std::string_view prompt;        // "Today is …. Request: …"
  civil_date today;               // the date the prompt names
  date_order numeric_dates;       // how 5/3 is read on this machine
  std::string_view context;       // names-only context JSON text
  std::string_view request;       // the request exactly as received (valid UTF-8)
};

class parse_backend {
 public:
  virtual ~parse_backend() = default;
  virtual bool is_available() const = 0;
  // Must not throw for any input; answers "" when it has no answer.
  virtual std::string generate(const generation_request& request) const = 0;
};

}  // namespace ai_shift_parser
