// Wire forms of instants: ISO-8601 UTC text with milliseconds and "Z".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "time/clock.hpp"

namespace tandor {

// 1700000000123 -> "2023-11-14T22:13:20.123Z"
std::string format_instant(EpochMs ms);

// Accepts "yyyy-MM-ddTHH:mm:ss[.fff]Z" (and "+00:00"); nullopt when malformed.
std::optional<EpochMs> parse_instant(std::string_view text);

}  // namespace tandor
