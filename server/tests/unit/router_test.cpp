/*
 * Checks how the Router picks a route. A table of method-and-path cases runs against four fixed
 * routes. Each route's handler replies with its own name as JSON, so the reply body shows which
 * route matched, and the captured path parameters are compared as well. A separate test checks
 * has_path, which is given a path and no method.
 */
#include <gtest/gtest.h>

#include "http/router.hpp"

namespace tandor {
namespace {

Router sample_router() {
  Router r;
  auto named = [](std::string name) {
    return [name](RequestContext&) { return Reply::json(name); };
  };
  r.add("GET", "/api/shifts/{id}", Access::org_user, named("shift"));
  // The literal route is added after "{id}", so the "/api/shifts/open" case checks that the
  // literal segment wins even though it was registered later.
  r.add("GET", "/api/shifts/open", Access::org_user, named("open"));
  r.add("DELETE", "/api/shifts/{id}/assignments/{staffId}", Access::org_user, named("unassign"));
  r.add("GET", "/api/app-version", Access::open, named("version"));
  return r;
}

struct MatchCase {
  std::string method, path, expect_route;
  std::map<std::string, std::string> params;
};

// Readable names in test listings (and stable ones for ctest's discovery).
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.method << " " << c.path; }

class RouterMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RouterMatch, FindsRouteAndParams) {
  const auto r = sample_router();
  const auto& c = GetParam();
  const auto m = r.match(c.method, c.path);
  // An empty expected route means nothing may match. The cases are POST on a GET-only path, a
  // missing segment, and an extra segment, the last showing that "{id}" takes exactly one segment.
  if (c.expect_route.empty()) {
    EXPECT_FALSE(m.has_value());
    return;
  }
  // ASSERT ends the test here so that m is never dereferenced when it holds no match.
  ASSERT_TRUE(m.has_value());
  RequestContext ctx;
  EXPECT_EQ(m->route->handler(ctx).body, "\"" + c.expect_route + "\"");
  EXPECT_EQ(m->params, c.params);
}

// The trailing-slash case expects the same match and parameters as the path without the slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouterMatch,
    ::testing::Values(MatchCase{"GET", "/api/shifts/abc", "shift", {{"id", "abc"}}},
                      MatchCase{"GET", "/api/shifts/open", "open", {}},  // literal beats {id}
                      MatchCase{"GET", "/api/shifts/abc/", "shift", {{"id", "abc"}}},
                      MatchCase{"DELETE", "/api/shifts/s1/assignments/p2", "unassign",
                                {{"id", "s1"}, {"staffId", "p2"}}},
                      MatchCase{"POST", "/api/shifts/abc", "", {}},
                      MatchCase{"GET", "/api/shifts", "", {}},
                      MatchCase{"GET", "/api/shifts/a/b", "", {}},
                      MatchCase{"GET", "/api/app-version", "version", {}}));

TEST(Router, HasPathIgnoresMethod) {
  const auto r = sample_router();
  EXPECT_TRUE(r.has_path("/api/shifts/x"));
  EXPECT_FALSE(r.has_path("/api/nothing"));
}

}  // namespace
}  // namespace tandor
