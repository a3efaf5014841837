// JSON written as text straight into a string, for the long lists (hundreds or
// thousands of records) where building a document tree and dumping it costs
// several times more than the rest of the request. The escaping matches
// nlohmann::json::dump(), so a record reads the same whichever way it was
// written.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "http/reply.hpp"

namespace tandor::json_text {

// A JSON string literal. Stored text reaches the database only through the
// JSON reader or seed-demo, so it is valid UTF-8 and passes through unchanged;
// quotes, backslashes and control characters are escaped.
inline void append_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  size_t plain_from = 0;
  size_t i = 0;
  // Eight bytes at a time while none needs escaping (the usual case): a byte
  // below 0x20, or equal to '"' or '\\', sets its top bit in `special`.
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    const uint64_t quote = w ^ (kOnes * '"');
    const uint64_t backslash = w ^ (kOnes * '\\');
    const uint64_t special = (((w - kOnes * 0x20) & ~w) | ((quote - kOnes) & ~quote) |
                              ((backslash - kOnes) & ~backslash)) &
                             kHigh;
    if (special) break;
  }
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + plain_from, i - plain_from);
    plain_from = i + 1;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      default:
        out.append("\\u00");
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xf]);
    }
  }
  out.append(s.data() + plain_from, s.size() - plain_from);
  out.push_back('"');
}

// A string literal, or null for a null pointer (an absent optional column).
inline void append_nullable(std::string& out, const std::string* v) {
  if (v) {
    append_string(out, *v);
  } else {
    out.append("null");
  }
}

inline void append_bool(std::string& out, bool v) { out.append(v ? "true" : "false"); }

// A 200 (or `status`) reply whose body is JSON text already written.
inline Reply reply(std::string body, unsigned status = 200) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

}  // namespace tandor::json_text
