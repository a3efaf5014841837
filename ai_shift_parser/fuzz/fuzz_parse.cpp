// libFuzzer target for the C entry points. The input's first byte picks the
// entry point; the rest is the request, or "request\x1Fcontext" to fuzz the
// context too. Every answer must be empty or valid JSON of the schema, and
// invalid UTF-8 must give the empty answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ai_shift_parser.h"
#include "utf8.hpp"

namespace {

const std::string default_context =
    R"({"locations":["Downtown","North Wing","Main"],"serviceTypes":["Cleaning","Sleep-in"],)"
    R"("staff":["Jane Smith","Sam Lee","Alex Monday","Zoë Brontë","Sam Paris"]})";

void check_draft(const nlohmann::json& draft) {
  if (!draft.is_object()) std::abort();
  for (const auto& [key, value] : draft.items()) {
    if (!value.is_string()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool shift = (data[0] & 1) != 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto split = rest.find('\x1F');
  const std::string_view request = rest.substr(0, split);
  const std::string_view context =
      split == std::string_view::npos ? std::string_view{default_context} : rest.substr(split + 1);
  const std::string_view today = "2026-12-16";

  const ai_text answer =
      shift ? parse_shift_nl_on_date(today.data(), today.size(), request.data(), request.size(),
                                     context.data(), context.size())
            : parse_schedule_nl_on_date(today.data(), today.size(), request.data(),
                                        request.size(), context.data(), context.size());
  if (answer.data == nullptr || answer.data[answer.len] != '\0') std::abort();
  const std::string text(answer.data, answer.len);
  ai_text_free(answer);

  const bool valid_input = ai_shift_parser::is_valid_utf8(request) &&
                           ai_shift_parser::is_valid_utf8(context);
  if (!valid_input) {
    if (!text.empty()) std::abort();
    return 0;
  }
  if (text.empty()) std::abort();  // valid input always gets an answer
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) std::abort();
  if (shift) {
    check_draft(parsed);
  } else {
    if (!parsed.is_object() || parsed.size() != 1 || !parsed["shifts"].is_array()) std::abort();
    for (const auto& draft : parsed["shifts"]) check_draft(draft);
  }
  return 0;
}
