// A single-pass reader for the names-only context
// {"locations":[...],"serviceTypes":[...],"staff":[...]}: it checks that the
// whole text is one JSON document (RFC 8259, as a strict JSON parser reads it)
// and collects the strings standing directly in the three top-level arrays.
//
// What counts as a name follows a streaming reader's view of the document:
// - a top-level key picks the list for the array after it (a repeated key
//   adds to the same list); other keys pick none;
// - only strings at the second level, inside an array, are names; an array
//   nested in such an array ends the collecting for the rest of the outer
//   array ("staff":[["x"],"y"] gives no names), while an object does not;
// - a text that is not a JSON object, or any syntax error anywhere (trailing
//   text, bad escape, lone surrogate, invalid UTF-8, control characters in a
//   string, a number too large for a double) gives no names at all.
// - as in C strings, a NUL byte after the object ends the text.
// Nesting depth is not limited and costs no recursion.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "text_arena.hpp"

namespace ai_shift_parser::rules {

struct context_names {
  // Views into the context text, or into the arena for names written with
  // escapes; each list keeps at most `max_per_list` names, in list order.
  std::vector<std::string_view> staff;
  std::vector<std::string_view> locations;
  std::vector<std::string_view> services;
};

// False when the text is not a valid JSON object; `names` is then unspecified.
bool read_context_names(std::string_view json, std::size_t max_per_list, text_arena& decoded,
                        context_names& names);

}  // namespace ai_shift_parser::rules
