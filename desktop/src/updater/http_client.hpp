// Blocking HTTP(S) GETs through libcurl for the updater. Every address passes
// require_allowed_url first; redirects are followed (at most 5) but only to
// https. A connection must open within 20 s, and a transfer that moves nothing
// for 60 s is abandoned. Safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tandor::updater {

struct http_get_options {
  std::uint64_t max_bytes = 0;     // larger bodies are refused
  long total_timeout_seconds = 0;  // 0: no limit beyond the stall limit
};

// Calls on_start once with the announced length (0 when unknown) before the
// first on_body; on_body receives the body in pieces. Either may throw, which
// ends the transfer and is rethrown. Throws UpdateError on network failure or
// a reply other than success.
void http_get(const std::string& url, const http_get_options& options,
              const std::function<void(std::uint64_t length)>& on_start,
              const std::function<void(std::string_view bytes)>& on_body);

// The whole body of a small reply.
std::string http_get_text(const std::string& url, const http_get_options& options);

}  // namespace tandor::updater
