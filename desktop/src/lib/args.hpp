// Readers for a command's argument object. Each throws InvalidArgs naming what
// is missing or of the wrong type; the dispatcher adds the command name.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tandor::desktop::args {

std::string text(const nlohmann::json& args, const char* key);
std::optional<std::string> optional_text(const nlohmann::json& args, const char* key);
std::int64_t integer(const nlohmann::json& args, const char* key);
std::optional<std::int64_t> optional_integer(const nlohmann::json& args, const char* key);
const nlohmann::json& object(const nlohmann::json& args, const char* key);

// The optional window/webview "label": absent or "main" (the only window).
void main_label(const nlohmann::json& args);

}  // namespace tandor::desktop::args
