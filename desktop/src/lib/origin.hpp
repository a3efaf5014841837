// Origins of page addresses, as the bridge and the navigation policy compare
// them: "scheme://host[:port]", lower-cased scheme and host.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tandor::desktop {

// The page origin the embedded files are served from.
inline constexpr std::string_view app_origin = "tandor://localhost";
// The UI's development server, trusted only by development builds.
inline constexpr std::string_view dev_server_origin = "http://127.0.0.1:5173";

// The origin of an absolute hierarchical address ("scheme://authority/..."), or
// nullopt for addresses without an authority (about:, data:, mailto:) and for
// authorities carrying user information ("https://a@b/").
std::optional<std::string> origin_of(std::string_view uri);

// True when uri's origin is one of trusted (exact comparison of origins).
bool has_trusted_origin(std::string_view uri, std::span<const std::string> trusted);

}  // namespace tandor::desktop
