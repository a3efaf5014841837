// The seam between the entry points and whatever turns a request into drafts.
// A backend receives the parts of a request and can build from them
// everything a language model would be given (instruction text, prompt text);
// those texts are built on demand so that a backend without a model does not
// pay for them. It answers the JSON text of the requested schema, or an empty
// text for "no answer".
#pragma once

#include <string>
#include <string_view>

#include "civil_date.hpp"
#include "date_order.hpp"
#include "instructions.hpp"

namespace ai_shift_parser {

enum class answer_schema { shift_draft, schedule };

struct generation_request {
  answer_schema schema;
  civil_date today;          // the date the prompt names
  numeric_date_order numeric_dates;  // how 5/3 is read on this machine
  std::string_view context;  // names-only context JSON text
  std::string_view request;  // the request exactly as received (valid UTF-8)

  // Shift or schedule instructions, context appended.
  std::string instructions() const {
    return schema == answer_schema::shift_draft ? shift_instructions(context)
                                                : schedule_instructions(context);
  }
  // "Today is …. Request: …"
  std::string prompt() const { return prompt_text(format_iso_date(today), request); }
};

class parse_backend {
 public:
  virtual ~parse_backend() = default;
  virtual bool is_available() const = 0;
  // Must not throw for any input; answers "" when it has no answer.
  virtual std::string generate(const generation_request& request) const = 0;
};

}  // namespace ai_shift_parser
