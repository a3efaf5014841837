/*
 * Adds the API or page header set to a reply according to its path. Headers are only appended when
 * the reply lacks them, compared case-insensitively.
 */
#include "http/security_headers.hpp"

#include "util/text.hpp"

namespace tandor {

namespace {

bool has_header(const Reply& reply, std::string_view lower_name) {
  for (const auto& [name, value] : reply.headers) {
    if (to_lower_ascii(name) == lower_name) return true;
  }
  return false;
}

void add_if_absent(Reply& reply, std::string_view name, std::string_view value) {
  // Lower-cases the name first because has_header compares against lower-cased stored names.
  if (!has_header(reply, to_lower_ascii(name))) {
    reply.headers.emplace_back(std::string(name), std::string(value));
  }
}

}  // namespace

// Matches "/api" and "/api/...", but not "/apix".
bool is_api_path(std::string_view path) { return path == "/api" || path.starts_with("/api/"); }

void add_api_headers(Reply& reply) {
  add_if_absent(reply, "X-Content-Type-Options", "nosniff");
  add_if_absent(reply, "Cache-Control", "private, no-cache");
}

void add_page_headers(Reply& reply) {
  add_if_absent(reply, "Content-Security-Policy", kContentSecurityPolicy);
  add_if_absent(reply, "X-Content-Type-Options", "nosniff");
  add_if_absent(reply, "Referrer-Policy", "no-referrer");
}

void add_security_headers(Reply& reply, std::string_view path) {
  if (is_api_path(path)) {
    add_api_headers(reply);
  } else {
    add_page_headers(reply);
  }
}

}  // namespace tandor
