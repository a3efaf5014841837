/*
 * Table tests for three address rules. origin_of reduces a URI to lower-case scheme, host and
 * port. may_open_externally decides which addresses may be handed to the system. judge_navigation
 * sorts a URI the webview is about to load into load, open externally or refuse.
 */
#include "lib/origin.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/navigation_policy.hpp"
#include "lib/opener.hpp"

namespace tandor::desktop {
namespace {

TEST(OriginOf, Table) {
  const struct {
    const char* uri;
    std::optional<std::string> origin;
  } cases[] = {
      {"tandor://localhost/", "tandor://localhost"},
      {"tandor://localhost", "tandor://localhost"},
      {"tandor://localhost/schedule?x=1#y", "tandor://localhost"},
      {"TANDOR://LocalHost/x", "tandor://localhost"},
      {"tandor://localhost.evil.example/", "tandor://localhost.evil.example"},
      {"tandor://localhost:8080/", "tandor://localhost:8080"},
      {"tandor://user@localhost/", std::nullopt},
      {"http://127.0.0.1:5173/src/main.tsx", "http://127.0.0.1:5173"},
      {"about:blank", std::nullopt},
      {"mailto:a@b.c", std::nullopt},
      {"", std::nullopt},
      {"://localhost/", std::nullopt},
      {"1tandor://localhost/", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(origin_of(c.uri), c.origin) << c.uri;
}

// The cases trace a case-sensitive pattern anchored only at the start: http or https with at least
// two characters after the slashes, mailto, or tel followed directly by a word character.
TEST(MayOpenExternally, Table) {
  const struct {
    const char* address;
    bool allowed;
  } cases[] = {
      {"https://example.com/help", true},
      {"http://example.com", true},
      {"mailto:someone@example.com", true},
      {"tel:+15551234", false},  // "\w" must follow "tel:" directly
      {"tel:15551234", true},
      {"HTTPS://example.com", false},  // the pattern is case-sensitive
      {"https://", false},
      {"https://x", false},  // ".+" needs one more character
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"tandor://localhost/", false},
      {" https://example.com", false},
      {"https://\nexample.com", false},
      {"https://example.com\n", true},  // no end anchor: what follows is not checked
      {"ftp://example.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(may_open_externally(c.address), c.allowed) << c.address;
}

// Pages at the listed origin, about:blank, and blob URLs of that origin load in the webview. Other
// web and mail addresses go to the opener, and everything else, including another tandor host, is
// refused.
TEST(JudgeNavigation, Table) {
  const std::vector<std::string> trusted{"tandor://localhost"};
  using V = NavigationVerdict;
  const struct {
    const char* uri;
    V verdict;
  } cases[] = {
      {"tandor://localhost/", V::load},
      {"tandor://localhost/schedule", V::load},
      {"about:blank", V::load},
      {"blob:tandor://localhost/4a2c", V::load},
      {"blob:https://evil.example/4a2c", V::refuse},
      {"https://example.com/help", V::open_externally},
      {"mailto:ops@example.com", V::open_externally},
      {"http://127.0.0.1:5173/", V::open_externally},  // the dev server only in dev builds
      {"file:///etc/passwd", V::refuse},
      {"javascript:alert(1)", V::refuse},
      {"tandor://other/", V::refuse},
  };
  for (const auto& c : cases) EXPECT_EQ(judge_navigation(c.uri, trusted), c.verdict) << c.uri;
}

}  // namespace
}  // namespace tandor::desktop
