// Cross-origin access for pages served from elsewhere: the desktop host's page
// (its own scheme) and any origin listed in the settings. Browsers on the
// server's own origin need none of this.
#pragma once

#include <set>
#include <string>

#include "http/reply.hpp"

namespace tandor {

class CorsPolicy {
 public:
  explicit CorsPolicy(std::set<std::string> allowed_origins)
      : allowed_(std::move(allowed_origins)) {}

  bool allows(const std::string& origin) const { return allowed_.count(origin) > 0; }
  // The reply to a preflight OPTIONS request from an allowed origin (without the
  // origin header, which decorate() adds).
  Reply preflight(const std::string& origin) const;
  // Adds the headers that let an allowed origin read the reply.
  void decorate(Reply& reply, const std::string& origin) const;

 private:
  std::set<std::string> allowed_;
};

}  // namespace tandor
