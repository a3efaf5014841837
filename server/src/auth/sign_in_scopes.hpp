// Throttle scopes of password sign-in. The desktop sign-in and the staff-side
// sign-in count failures under the same scopes, so alternating between the two
// gains an attacker no extra attempts; a password set by someone else clears
// the address's count.
#pragma once

namespace tandor {

inline constexpr const char* kLoginAddressScope = "login_address";  // subject: e-mail key
inline constexpr const char* kLoginClientScope = "login_client";    // subject: client address

}  // namespace tandor
