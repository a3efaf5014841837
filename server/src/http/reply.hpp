// What a handler returns. Handlers never touch sockets; the HTTP session writes
// the reply, adding CORS and connection headers.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace tandor {

struct Reply {
  unsigned status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  static Reply json(const nlohmann::json& value, unsigned status = 200) {
    Reply r;
    r.status = status;
    r.body = value.dump();
    return r;
  }
  static Reply error(unsigned status, const std::string& message) {
    return json(nlohmann::json{{"error", message}}, status);
  }
  static Reply no_content() {
    Reply r;
    r.status = 204;
    r.content_type.clear();
    return r;
  }
};

}  // namespace tandor
