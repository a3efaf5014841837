// The one rule for every new password (sign-up, reset, team members, staff
// logins; administrators ask for more characters): at least eight characters,
// and none of the most common passwords, compared without regard to letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tandor {

inline constexpr size_t kMinPasswordChars = 8;

// The sentence refusing `password` as the value of the member `field`, or
// nothing when it may be used. Lengths count characters, not bytes.
std::optional<std::string> password_refusal(std::string_view password, std::string_view field,
                                            size_t min_chars = kMinPasswordChars);

// Throws a 400 ApiError with password_refusal's sentence when there is one.
void require_acceptable_password(std::string_view password, std::string_view field,
                                 size_t min_chars = kMinPasswordChars);

}  // namespace tandor
