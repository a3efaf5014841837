// The scripts by which the host answers the page. Values cross as JSON text
// written with every non-ASCII character escaped, so no quote, backslash,
// line or paragraph separator (U+2028/U+2029) or "</script>" in a value can end
// the string or statement it sits in.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace tandor::desktop {

// JSON text safe to paste into a script as an expression.
std::string script_literal(const nlohmann::ordered_json& value);

// window.__TANDOR_NATIVE__.__settle(id, ok, value): resolves (ok) or rejects
// the page's pending call id.
std::string settle_script(std::int64_t id, bool ok, const nlohmann::ordered_json& value);

// window.__TANDOR_NATIVE__.__deliver(callback, message): hands a message to a
// callback the page registered (event listeners, progress channels).
std::string deliver_script(std::int64_t callback, const nlohmann::ordered_json& message);

}  // namespace tandor::desktop
