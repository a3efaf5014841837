// The headers every reply carries, chosen by the request's (decoded) path:
//   - /api and /api/... (errors, 404s and preflights included), and replies to
//     requests too malformed to have a path: "X-Content-Type-Options: nosniff"
//     and "Cache-Control: private, no-cache" (shared caches keep nothing; a
//     browser revalidates before reusing a reply).
//   - every other path (the UI's pages and files, and their 404s): a
//     Content-Security-Policy that lets the page load only its own origin's
//     scripts, styles, images and API and never be framed,
//     "X-Content-Type-Options: nosniff" and "Referrer-Policy: no-referrer".
// A header the reply already has is left as it is (static files keep their
// immutable or no-cache Cache-Control; a handler may ask for no-store).
#pragma once

#include <string_view>

#include "http/reply.hpp"

namespace tandor {

// The UI's policy. The built page has no inline script or style element
// (React sets styles through the DOM, which a policy does not restrict);
// style sheets use data: SVG icons.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
    "font-src 'self'; connect-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'self'; frame-ancestors 'none'";

bool is_api_path(std::string_view path);

void add_api_headers(Reply& reply);
void add_page_headers(Reply& reply);
// add_api_headers for API paths, add_page_headers for the rest.
void add_security_headers(Reply& reply, std::string_view path);

}  // namespace tandor
