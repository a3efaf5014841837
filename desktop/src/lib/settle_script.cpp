#include "lib/settle_script.hpp"

namespace tandor::desktop {

std::string script_literal(const nlohmann::ordered_json& value) {
  std::string text =
      value.dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::json::error_handler_t::replace);
  // ensure_ascii leaves '<' and '/' alone; "</" is written as "<\/" so the text
  // stays inert even if it ever lands inside an HTML script element.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') out.push_back('\\');
  }
  return out;
}

std::string settle_script(std::int64_t id, bool ok, const nlohmann::ordered_json& value) {
  return "window.__TANDOR_NATIVE__.__settle(" + std::to_string(id) + "," + (ok ? "true" : "false") +
         "," + script_literal(value) + ");";
}

std::string deliver_script(std::int64_t callback, const nlohmann::ordered_json& message) {
  return "window.__TANDOR_NATIVE__.__deliver(" + std::to_string(callback) + "," +
         script_literal(message) + ");";
}

}  // namespace tandor::desktop
