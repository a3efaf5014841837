/*
 * Tests the table of route requirements: parsing tab-separated method, path and requirement rows,
 * lookup by method and path pattern, the embedded table, and the router's refusal of routes the
 * table lacks or contradicts. It also checks loggable_error, which strips bound values and detail
 * lines from database errors.
 */
#include <gtest/gtest.h>
#include <soci/error.h>

#include "db/loggable_error.hpp"
#include "http/route_access.hpp"
#include "http/router.hpp"

namespace tandor {
namespace {

// Comment and blank lines are skipped, leaving five rows. "key:" takes one or more permission keys
// split by "|", "rank:" takes a role, and "open" and "user" stand alone.
const char* kTable =
    "# comment\n"
    "GET\t/api/app-version\topen\n"
    "\n"
    "DELETE\t/api/shifts/{id}\tkey:shifts.cancel\n"
    "POST\t/api/clock-admin/in\tkey:shifts.edit|staff.manage\n"
    "POST\t/api/users\trank:owner\n"
    "GET\t/api/shifts/{id}\tuser\n";

// A key row becomes Access::org_user. Lookup is by the literal path pattern, and a method with no
// row gives nullptr.
TEST(RouteAccessTable, ReadsEveryKindOfRequirement) {
  const auto t = RouteAccessTable::parse(kTable);
  EXPECT_EQ(t.size(), 5u);
  const auto* del = t.find("DELETE", "/api/shifts/{id}");
  ASSERT_TRUE(del);
  EXPECT_EQ(del->access, Access::org_user);
  EXPECT_EQ(del->permission_keys, std::vector<std::string>{"shifts.cancel"});
  EXPECT_EQ(t.find("POST", "/api/clock-admin/in")->permission_keys,
            (std::vector<std::string>{"shifts.edit", "staff.manage"}));
  EXPECT_EQ(t.find("POST", "/api/users")->min_role, "owner");
  EXPECT_EQ(t.find("GET", "/api/app-version")->access, Access::open);
  EXPECT_EQ(t.find("PUT", "/api/shifts/{id}"), nullptr);
}

TEST(RouteAccessTable, RefusesMalformedRows) {
  // Refused, in order: a missing requirement column, an unknown key, an unknown key after "|", an
  // empty key after "|", an unknown rank, an unknown word, and the same method and path twice.
  for (const char* bad : {"GET\t/api/x\n", "GET\t/api/x\tkey:shifts.delete\n",
                          "GET\t/api/x\tkey:shifts.edit|shifts.delete\n", "GET\t/api/x\tkey:shifts.edit|\n", "GET\t/api/x\trank:admin\n",
                          "GET\t/api/x\teveryone\n", "GET\t/api/x\tuser\nGET\t/api/x\topen\n"}) {
    EXPECT_THROW(RouteAccessTable::parse(bad), std::invalid_argument) << bad;
  }
}

// Only the row count is checked, so the embedded table must at least parse.
TEST(RouteAccessTable, EmbeddedTableParses) { EXPECT_GT(RouteAccessTable::embedded().size(), 50u); }

// The router takes each route's requirement from the table, so a concrete path like /api/shifts/s1
// gets the {id} row's keys. A route with no row, or with a declared access that differs from its
// row (open against rank:owner), throws logic_error.
TEST(RouteAccessTable, RouterRefusesRoutesMissingOrDisagreeing) {
  const auto t = RouteAccessTable::parse(kTable);
  Router r(t);
  auto h = [](RequestContext&) { return Reply::no_content(); };
  r.add("DELETE", "/api/shifts/{id}", Access::org_user, h);
  EXPECT_EQ(r.match("DELETE", "/api/shifts/s1")->route->requirement.permission_keys,
            std::vector<std::string>{"shifts.cancel"});
  EXPECT_THROW(r.add("PUT", "/api/shifts/{id}", Access::org_user, h), std::logic_error);
  EXPECT_THROW(r.add("POST", "/api/users", Access::open, h), std::logic_error);
}

// Neither the bound value nor the DETAIL line may survive, but the message and the statement do.
// The statement's newline and indent collapse into one space. Any other exception passes through
// as its what() text.
TEST(LoggableError, DropsBoundValuesAndDetailButKeepsTheStatement) {
  soci::soci_error e(
      "duplicate key value violates unique constraint \"users_email_key_key\"\n"
      "DETAIL:  Key (email_key)=(ann@example.com) already exists.");
  e.add_context("while executing \"INSERT INTO users (id, email_key)\n  VALUES (:id, :key)\" with :id=\"u1\", "
                ":key=\"ann@example.com\"");
  const auto text = loggable_error(e);
  EXPECT_EQ(text.find("ann@example.com"), std::string::npos) << text;
  EXPECT_NE(text.find("duplicate key value"), std::string::npos) << text;
  EXPECT_NE(text.find("INSERT INTO users (id, email_key) VALUES (:id, :key)"), std::string::npos) << text;
  EXPECT_EQ(loggable_error(std::runtime_error("plain")), "plain");
}

}  // namespace
}  // namespace tandor
