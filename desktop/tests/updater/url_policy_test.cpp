/*
 * Checks that require_allowed_url accepts https with any host, and accepts plain http only for
 * loopback hosts, throwing UpdateError otherwise.
 */
#include "url_policy.hpp"

#include <gtest/gtest.h>

#include "updater.hpp"

namespace tandor::updater {
namespace {

TEST(UrlPolicyTest, AllowsHttpsAndLoopbackHttpOnly) {
  struct url_case {
    const char* url;
    bool allowed;
  };
  const url_case cases[] = {
      {"https://downloads.example.com/latest.json", true},
      {"HTTPS://downloads.example.com/latest.json", true},
      {"https://203.0.113.9:8443/latest.json", true},
      {"http://127.0.0.1:8000/latest.json", true},
      {"http://127.8.9.10/latest.json", true},
      {"http://localhost:8000/latest.json", true},
      {"http://[::1]:8000/latest.json", true},
      {"http://downloads.example.com/latest.json", false},
      {"http://10.0.0.5/latest.json", false},
      {"http://127.0.0.1.example.com/latest.json", false},
      {"http://localhost.example.com/latest.json", false},
      {"ftp://downloads.example.com/latest.json", false},
      {"file:///etc/passwd", false},
      {"downloads.example.com/latest.json", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    if (c.allowed) {
      EXPECT_NO_THROW(require_allowed_url(c.url));
    } else {
      EXPECT_THROW(require_allowed_url(c.url), UpdateError);
    }
  }
}

}  // namespace
}  // namespace tandor::updater
