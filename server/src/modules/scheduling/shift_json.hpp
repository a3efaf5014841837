// The wire form of a Shift (see docs/api.md) and the fuller form kept in audit
// entries (every stored column, approvals included).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "modules/scheduling/model.hpp"

namespace tandor::scheduling {

// Appends one Shift object to `out`.
void append_shift_json(std::string& out, const Shift& s);
std::string shift_json_text(const Shift& s);
std::string shifts_json_text(const std::vector<Shift>& shifts);

// The record as an audit entry's before or after data.
nlohmann::json shift_audit_json(const Shift& s);

}  // namespace tandor::scheduling
