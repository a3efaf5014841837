/*
 * Holds the per-request helpers a handler uses and the decoding the session applies to the raw
 * target. The body is parsed as JSON lazily, at most once successfully, and cached in the mutable
 * parsed_, so a const context can still serve json(). Headers and query values are read by exact
 * key: absent keys yield an empty string, indistinguishable from a present empty value.
 */
#include "http/request_context.hpp"

#include "http/api_error.hpp"
#include "util/text.hpp"

namespace tandor {

const nlohmann::json& RequestContext::json() const {
  if (!parsed_) {
    // With exceptions off, malformed text comes back as a discarded value rather than throwing, so
    // the one check below maps it to a 400. A failure is not cached: each call re-parses and
    // throws again.
    auto value = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) throw bad_request("The request body is not valid JSON.");
    if (!value.is_object()) throw bad_request("The request body must be a JSON object.");
    parsed_ = std::move(value);
  }
  return *parsed_;
}

std::string RequestContext::header(const std::string& lower_name) const {
  const auto it = headers.find(lower_name);
  return it == headers.end() ? std::string() : it->second;
}

std::string RequestContext::query_value(const std::string& name) const {
  const auto it = query.find(name);
  return it == query.end() ? std::string() : it->second;
}

std::string percent_decode(std::string_view text, bool plus_as_space) {
  std::string out;
  out.reserve(text.size());
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Needs two characters after the '%'. An escape with a non-hex digit, such as "%zz", or a '%'
    // too near the end, is copied through literally rather than rejected.
    if (c == '%' && i + 2 < text.size()) {
      const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(plus_as_space && c == '+' ? ' ' : c);
  }
  return out;
}

std::map<std::string, std::string> parse_query(std::string_view query) {
  std::map<std::string, std::string> out;
  if (query.empty()) return out;
  for (const auto& pair : split(query, '&')) {
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    // With no '=', eq is npos and the whole pair becomes the key with an empty value: "flag" gives
    // flag = "".
    const auto key = percent_decode(std::string_view(pair).substr(0, eq), true);
    const auto value =
        eq == std::string::npos ? std::string() : percent_decode(pair.substr(eq + 1), true);
    // emplace keeps an existing key, so "a=1&a=2" yields a = "1".
    out.emplace(key, value);  // the first occurrence wins
  }
  return out;
}

}  // namespace tandor
