/*
 * Tests resolve_embedded and find_embedded on the fixture table and on small hand-built tables.
 * They cover a parameterised list of request paths, each with the table path it must resolve to; a
 * table without /index.html, where unmatched requests get nullptr; a table whose folder page only
 * a trailing-slash request reaches; and find_embedded's whole-path matching.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fixture_files.hpp"
#include "tandor/embedded_files.hpp"

namespace tandor {
namespace {

struct ResolveCase {
  std::string request;
  std::string expect_path;
};

// The request is printed in quotes so that empty and slash-only requests stay readable in failure
// messages.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << '"' << c.request << '"'; }

class ResolveEmbedded : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveEmbedded, AnswersWithTheRightFile) {
  const auto& c = GetParam();
  const auto* file = resolve_embedded(fixture::files(), c.request);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->path, c.expect_path);
}

// Each request is normalised first. "//" loses every leading slash and becomes the root, so it
// gets /index.html. "/docs/" becomes "/docs", misses, and is answered by "/docs.html" before its
// trailing slash can try "/docs/index.html".
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveEmbedded,
    ::testing::Values(ResolveCase{"/", "/index.html"}, ResolveCase{"", "/index.html"},
                      ResolveCase{"//", "/index.html"}, ResolveCase{"/index.html", "/index.html"},
                      ResolveCase{"/index", "/index.html"},
                      // The UI's own routes survive a reload.
                      ResolveCase{"/schedule", "/index.html"},
                      ResolveCase{"/schedule/", "/index.html"},
                      ResolveCase{"/schedule/week/2024-05-06", "/index.html"},
                      ResolveCase{"/assets/index-abc.js", "/assets/index-abc.js"},
                      ResolveCase{"/assets/index-abc.js/", "/assets/index-abc.js"},
                      ResolveCase{"assets/index-abc.css", "/assets/index-abc.css"},
                      ResolveCase{"//favicon.svg", "/favicon.svg"},
                      ResolveCase{"/assets/missing.js", "/index.html"},
                      // path + ".html", then path + "/index.html".
                      ResolveCase{"/docs", "/docs.html"}, ResolveCase{"/docs/", "/docs.html"},
                      ResolveCase{"docs", "/docs.html"},
                      // A folder's page answers only a folder request; the
                      // name alone, and anything below it, is a main-app route.
                      ResolveCase{"/guide/", "/guide/index.html"},
                      ResolveCase{"/guide/index.html", "/guide/index.html"},
                      ResolveCase{"/guide", "/index.html"},
                      ResolveCase{"/guide/chapter", "/index.html"},
                      ResolveCase{"/guide/chapter/2/", "/index.html"},
                      ResolveCase{"/guide/missing.js", "/index.html"},
                      ResolveCase{"/assets/sub/missing.js", "/index.html"},
                      // Lookups are exact: dot segments and case changes reach nothing else.
                      ResolveCase{"/../etc/passwd", "/index.html"},
                      ResolveCase{"/assets/../docs.html", "/index.html"},
                      ResolveCase{"/./docs.html", "/index.html"},
                      ResolveCase{"/DOCS.HTML", "/index.html"},
                      ResolveCase{"/docs.html%00", "/index.html"}));

TEST(ResolveEmbedded, NothingWhenIndexIsMissing) {
  // Without /index.html the final fallback finds nothing, so only exact, ".html" or folder matches
  // return non-null. "/guide" has no trailing slash and so never tries "/guide/index.html".
  constexpr std::array<EmbeddedFile, 2> table{{
      {"/favicon.svg", "image/svg+xml", "x", 1},
      {"/guide/index.html", "text/html; charset=utf-8", "x", 1},
  }};
  EXPECT_EQ(resolve_embedded(table, "/schedule"), nullptr);
  EXPECT_EQ(resolve_embedded(table, "/"), nullptr);
  EXPECT_EQ(resolve_embedded(table, "/favicon.svg"), &table[0]);
  EXPECT_EQ(resolve_embedded(table, "/guide/"), &table[1]);
  EXPECT_EQ(resolve_embedded(table, "/guide"), nullptr);
  EXPECT_EQ(resolve_embedded(std::span<const EmbeddedFile>(), "/"), nullptr);
}

TEST(ResolveEmbedded, StaffAppOnlyAtItsFolder) {
  // "/staff/index.html" exists, yet "/staff" misses, tries "/staff.html", and, lacking a trailing
  // slash, falls back to table[0].
  constexpr std::array<EmbeddedFile, 3> table{{
      {"/index.html", "text/html; charset=utf-8", "x", 1},
      {"/staff/index.html", "text/html; charset=utf-8", "x", 1},
      {"/staff/logo.svg", "image/svg+xml", "x", 1},
  }};
  EXPECT_EQ(resolve_embedded(table, "/staff/"), &table[1]);
  EXPECT_EQ(resolve_embedded(table, "/staff/logo.svg"), &table[2]);
  // The office's Staff page and its staff detail pages survive a reload.
  EXPECT_EQ(resolve_embedded(table, "/staff"), &table[0]);
  EXPECT_EQ(resolve_embedded(table, "/staff/3f2b6c1e-0000-4000-8000-000000000001"), &table[0]);
  // Paths are compared whole, so a request that merely begins with a folder name, such as
  // "/staffing", reaches no file under that folder.
  EXPECT_EQ(resolve_embedded(table, "/staffing"), &table[0]);
  // Dot segments are plain text: they reach only files that the table names.
  EXPECT_EQ(resolve_embedded(table, "/staff/../index.html"), &table[0]);
}

TEST(FindEmbedded, MatchesWholePathsOnly) {
  // Unlike resolve_embedded, find_embedded does no normalising: a missing or extra slash,
  // different letter case or a missing extension all miss.
  const auto table = fixture::files();
  ASSERT_NE(find_embedded(table, "/docs.html"), nullptr);
  EXPECT_EQ(find_embedded(table, "/docs.html")->path, "/docs.html");
  for (const auto* miss : {"docs.html", "/docs", "/docs.html/", "/DOCS.HTML", "", "/"}) {
    EXPECT_EQ(find_embedded(table, miss), nullptr) << miss;
  }
}

}  // namespace
}  // namespace tandor
