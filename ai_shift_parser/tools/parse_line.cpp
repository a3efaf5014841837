/*
 * Runs a corpus or command-line input line through the C interface. The line's request, context,
 * mode and optional today are read from JSON, the context is rebuilt into the host's key order
 * with plain names, and the matching parse function is called. context_text applies the same
 * rebuilding to a bare context object.
 */
#include "parse_line.hpp"

#include <nlohmann/json.hpp>

#include "ai_shift_parser.h"

namespace ai_shift_parser::cli {

namespace {

using json = nlohmann::json;

// Keeps plain strings and the string "name" of objects, dropping every other entry. A missing key,
// a non-array list or a non-object context gives [].
json names_of(const json& context, const char* key) {
  json names = json::array();
  if (!context.is_object()) return names;
  const auto list = context.find(key);
  if (list == context.end() || !list->is_array()) return names;
  for (const auto& entry : *list) {
    if (entry.is_string()) {
      names.push_back(entry);
    } else if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
      names.push_back(entry["name"]);
    }
  }
  return names;
}

std::string build_context(const json& context) {
  // Keys in the host's order: locations, serviceTypes, staff.
  std::string text = "{\"locations\":" + names_of(context, "locations").dump() +
                     ",\"serviceTypes\":" + names_of(context, "services").dump() +
                     ",\"staff\":" + names_of(context, "staff").dump() + "}";
  return text;
}

}  // namespace

std::string context_text(std::string_view context_json) {
  const auto parsed = json::parse(context_json, nullptr, false);
  // A discarded parse becomes null, which names_of treats as having no lists.
  return build_context(parsed.is_discarded() ? json{} : parsed);
}

std::string answer_line(std::string_view line) {
  const auto input = json::parse(line, nullptr, false);
  // Bad input returns the text "null", which the corpus evaluator reads as no drafts.
  if (input.is_discarded() || !input.is_object()) return "null";
  const auto request_value = input.find("request");
  if (request_value == input.end() || !request_value->is_string()) return "null";
  const std::string& request = request_value->get_ref<const std::string&>();
  // The "services" list is emitted under "serviceTypes".
  const std::string context = build_context(input.value("context", json::object()));
  const auto mode = input.find("mode");
  const bool shift = mode != input.end() && mode->is_string() && *mode == "shift";

  ai_text answer{nullptr, 0};
  const auto today = input.find("today");
  // today is used only when it is a string; otherwise the calls without a date are used.
  if (today != input.end() && today->is_string()) {
    const std::string& date = today->get_ref<const std::string&>();
    answer = shift ? parse_shift_nl_on_date(date.data(), date.size(), request.data(),
                                            request.size(), context.data(), context.size())
                   : parse_schedule_nl_on_date(date.data(), date.size(), request.data(),
                                               request.size(), context.data(), context.size());
  } else {
    answer = shift ? parse_shift_nl(request.data(), request.size(), context.data(), context.size())
                   : parse_schedule_nl(request.data(), request.size(), context.data(),
                                       context.size());
  }
  // An empty answer reads as "null". The copy must be made before ai_text_free releases the
  // answer's buffer.
  std::string out = answer.len == 0 ? std::string{"null"} : std::string{answer.data, answer.len};
  ai_text_free(answer);
  return out;
}

}  // namespace ai_shift_parser::cli
