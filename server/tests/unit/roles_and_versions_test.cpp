/*
 * Checks the default permission grants of each role, the numeric role ranks, and how frame parses
 * and compares dotted version strings.
 */
#include <gtest/gtest.h>

#include "auth/roles.hpp"
#include "modules/frame/app_version.hpp"

namespace tandor {
namespace {

// The owner must hold every key and staff none. The size assert fails when a key has no row, and
// expected.at would throw for a key missing from the map.
TEST(Roles, DefaultGrantsFollowTheFallbackColumn) {
  // key -> {manager, scheduler, office_user}; the owner holds every key.
  const std::map<std::string, std::array<bool, 3>> expected = {
      {"shifts.create", {true, true, false}},   {"shifts.edit", {true, true, false}},
      {"shifts.cancel", {true, true, false}},   {"shifts.reassign", {true, true, false}},
      {"requests.view", {true, true, false}},   {"swaps.manage", {true, true, false}},
      {"claims.manage", {true, true, false}},   {"time_off.manage", {true, true, false}},
      {"staff.manage", {true, false, false}},   {"clients.manage", {true, false, false}},
      {"reports.view", {true, true, true}},     {"settings.manage", {false, false, false}},
      {"locations.manage", {false, false, false}}, {"service_types.manage", {true, false, false}},
      {"agents.manage", {false, false, false}},
  };
  ASSERT_EQ(expected.size(), permission_keys().size());
  for (const auto& k : permission_keys()) {
    const auto& row = expected.at(k.key);
    EXPECT_TRUE(default_grant("owner", k.key)) << k.key;
    EXPECT_EQ(default_grant("manager", k.key), row[0]) << k.key;
    EXPECT_EQ(default_grant("scheduler", k.key), row[1]) << k.key;
    EXPECT_EQ(default_grant("office_user", k.key), row[2]) << k.key;
    EXPECT_FALSE(default_grant("staff", k.key)) << k.key;
  }
}

// Matching is exact: "Owner" and the empty string both rank 0.
TEST(Roles, Ranks) {
  EXPECT_EQ(role_rank("owner"), 4);
  EXPECT_EQ(role_rank("office_user"), 1);
  EXPECT_EQ(role_rank("Owner"), 0);
  EXPECT_EQ(role_rank(""), 0);
}

// Only the sign is compared, since compare_versions may return any magnitude. Parts compare as
// numbers (1.10 > 1.9), and a missing part equals zero ("1.2" equals "1.2.0").
TEST(Versions, CompareNumericallyPartByPart) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const std::vector<Case> cases = {{"1.10.0", "1.9.0", 1}, {"1.1.6", "1.1.6", 0},
                                   {"1.2", "1.2.0", 0},    {"1.1.6", "1.2.0", -1},
                                   {"2", "1.99.99", 1},    {"0.9.10", "0.9.9", 1}};
  for (const auto& c : cases) {
    const int r = frame::compare_versions(*frame::parse_version(c.a), *frame::parse_version(c.b));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

// Refused: an empty string, an empty part, a prefix, a suffix, five parts, and a non-digit part.
TEST(Versions, RejectsNonNumbers) {
  for (const auto* bad : {"", "1..2", "v1.2", "1.2-beta", "1.2.3.4.5", "1.x"}) {
    EXPECT_FALSE(frame::parse_version(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace tandor
