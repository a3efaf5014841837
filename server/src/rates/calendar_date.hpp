// Calendar dates as they travel and are stored: "yyyy-MM-dd" texts, which sort
// in date order as plain strings.
#pragma once

#include <string_view>

namespace tandor::rates {

// True for a real calendar date written as "yyyy-MM-dd" (years 1000–9999,
// leap years included): "2026-02-28" yes, "2026-02-30", "2026-2-3" no.
bool is_calendar_date(std::string_view text);

}  // namespace tandor::rates
