// The per-launch secret that the page's bridge script sends with every message,
// so the host answers only the script it injected itself.
#pragma once

#include <string>
#include <string_view>

namespace tandor::desktop {

// 32 bytes from the system's random source (getrandom), as 64 hex digits.
// Throws std::runtime_error when the random source cannot be read; the caller
// treats that as fatal.
std::string make_launch_secret();

// Compares in time independent of where the texts differ.
bool secrets_equal(std::string_view expected, std::string_view given);

}  // namespace tandor::desktop
