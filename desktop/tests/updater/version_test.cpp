/*
 * Tests parse_version and compare_versions: ordering, equal spellings, and texts that must fail to
 * parse.
 */
#include "version.hpp"

#include <gtest/gtest.h>

namespace tandor::updater {
namespace {

struct ordering_case {
  const char* newer;
  const char* older;
};

TEST(VersionTest, OrdersPartByPartNumerically) {
  // Parts compare as numbers, so 1.10.0 beats 1.9.0. A release beats its pre-releases, and
  // pre-release identifiers compare numbers numerically, with words ranking above numbers. The
  // largest 64-bit value, 18446744073709551615, still parses.
  const ordering_case cases[] = {
      {"1.10.0", "1.9.0"},  // numbers, not text
      {"1.1.7", "1.1.6"},
      {"2.0.0", "1.99.99"},
      {"v1.2.0", "1.1.6"},  // leading v
      {"1.2.0", "v1.1.6"},
      {"1.2.0.1", "1.2.0"},     // extra part
      {"1.2.0", "1.2.0-rc.1"},  // release after its pre-release
      {"1.2.0-rc.2", "1.2.0-rc.1"},
      {"1.2.0-rc.10", "1.2.0-rc.9"},
      {"1.2.0-rc.1", "1.2.0-beta.5"},
      {"1.2.0-alpha.beta", "1.2.0-alpha.1"},  // words after numbers
      {"1.2.0-alpha.1", "1.2.0-alpha"},       // more identifiers after fewer
      {"18446744073709551615.0", "18446744073709551614.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.newer) + " > " + c.older);
    const auto newer = parse_version(c.newer);
    const auto older = parse_version(c.older);
    ASSERT_TRUE(newer && older);
    EXPECT_EQ(compare_versions(*newer, *older), std::strong_ordering::greater);
    EXPECT_EQ(compare_versions(*older, *newer), std::strong_ordering::less);
  }
}

TEST(VersionTest, TreatsSpellingsOfOneVersionAsEqual) {
  // A missing part counts as zero, build metadata after + is ignored, and a leading zero in a core
  // part is allowed.
  const ordering_case cases[] = {
      {"1.1.6", "1.1.6"},         {"v1.1.6", "1.1.6"}, {"1.2", "1.2.0"},
      {"1.2.0+build.7", "1.2.0"}, {"01.2.0", "1.2.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.newer) + " == " + c.older);
    const auto a = parse_version(c.newer);
    const auto b = parse_version(c.older);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(compare_versions(*a, *b), std::strong_ordering::equal);
  }
}

TEST(VersionTest, RefusesTextsThatAreNotVersions) {
  // Refuses empty parts, stray spaces and signs, a leading zero in a numeric pre-release
  // identifier such as -01, and a part one past the 64-bit maximum.
  for (const char* text :
       {"", "v", "1..2", "1.2.", ".1", "1.x.0", "1.2.0-", "1.2.0-rc..1", "1.2.0-01", "1.2.0+",
        "-1.2.0", " 1.2.0", "1.2.0 ", "1,2,0", "18446744073709551616.0", "latest"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_version(text).has_value());
  }
}

}  // namespace
}  // namespace tandor::updater
