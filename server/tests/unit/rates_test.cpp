#include <gtest/gtest.h>

#include "rates/bulk_adjustment.hpp"
#include "rates/calendar_date.hpp"
#include "rates/money.hpp"
#include "rates/resolution.hpp"
#include "rates/staff_pay.hpp"

namespace tandor::rates {
namespace {

// One staff member's entries for one skill, deliberately out of date order.
const std::vector<RateEntry> kHistory = {
    {"2026-03-01", 2500},
    {"2026-01-01", 2000},
    {"2026-06-15", 3000},
};

struct InForceCase {
  const char* date;
  std::optional<Cents> expect;
};

void PrintTo(const InForceCase& c, std::ostream* os) { *os << c.date; }

class RateInForce : public ::testing::TestWithParam<InForceCase> {};

TEST_P(RateInForce, LatestEntryOnOrBeforeTheDate) {
  const auto& c = GetParam();
  const auto entry = entry_in_force(kHistory, c.date);
  ASSERT_EQ(entry.has_value(), c.expect.has_value());
  if (entry) EXPECT_EQ(entry->cents, *c.expect);
  EXPECT_EQ(RateHistory(kHistory).in_force(c.date), c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    AcrossDates, RateInForce,
    ::testing::Values(InForceCase{"2025-12-31", std::nullopt},  // before the first entry
                      InForceCase{"2026-01-01", 2000},          // on the first entry's date
                      InForceCase{"2026-02-28", 2000},
                      InForceCase{"2026-03-01", 2500},  // a later entry takes over on its date
                      InForceCase{"2026-06-14", 2500},
                      InForceCase{"2026-06-15", 3000},
                      InForceCase{"2031-01-01", 3000}));  // the last entry lasts

TEST(RateInForce, NothingWithoutEntries) {
  EXPECT_FALSE(entry_in_force({}, "2026-01-01").has_value());
  EXPECT_FALSE(RateHistory().in_force("2026-01-01").has_value());
}

TEST(RateInForce, ALaterGivenEntryOnTheSameDateWins) {
  const std::vector<RateEntry> twice = {{"2026-01-01", 100}, {"2026-01-01", 200}};
  EXPECT_EQ(entry_in_force(twice, "2026-01-02")->cents, 200);
  EXPECT_EQ(RateHistory(twice).in_force("2026-01-02"), 200);
  EXPECT_EQ(RateHistory(twice).entries().size(), 1u);
}

TEST(BillingRateInForce, ClientEntryOverridesTheDefaultOnlyOnceInForce) {
  const RateHistory fallback({{"2026-01-01", 5000}});
  const RateHistory client({{"2026-03-01", 6500}});
  EXPECT_EQ(billing_rate_in_force(client, fallback, "2026-02-01"), 5000);
  EXPECT_EQ(billing_rate_in_force(client, fallback, "2026-03-01"), 6500);
  EXPECT_EQ(billing_rate_in_force(RateHistory(), fallback, "2026-03-01"), 5000);
  EXPECT_FALSE(billing_rate_in_force(client, RateHistory(), "2026-02-01").has_value());
}

TEST(BulkAdjustment, AdjustsOnlyStaffWithARateInForce) {
  const std::vector<StaffRateHistory> staff = {
      {"a", RateHistory({{"2026-01-01", 2000}, {"2026-06-01", 9000}})},  // later entry ignored
      {"b", RateHistory({{"2026-04-01", 1500}})},                        // starts after the date
      {"c", RateHistory({{"2026-03-01", 1000}})},                        // dated on the day
  };
  const auto plan = plan_bulk_adjustment(staff, 250, "2026-03-01");
  EXPECT_EQ(plan.below_zero, 0);
  ASSERT_EQ(plan.rates.size(), 2u);
  EXPECT_EQ(plan.rates[0].staff_id, "a");
  EXPECT_EQ(plan.rates[0].cents, 2250);
  EXPECT_EQ(plan.rates[1].staff_id, "c");
  EXPECT_EQ(plan.rates[1].cents, 1250);
}

TEST(BulkAdjustment, CountsEveryoneWhoWouldGoBelowZero) {
  const std::vector<StaffRateHistory> staff = {
      {"a", RateHistory({{"2026-01-01", 100}})},
      {"b", RateHistory({{"2026-01-01", 50}})},
      {"c", RateHistory({{"2026-01-01", 5000}})},
      {"d", RateHistory({{"2026-01-01", 100}, {"2026-03-01", 10}})},
  };
  EXPECT_EQ(plan_bulk_adjustment(staff, -101, "2026-02-01").below_zero, 3);
  // Exactly zero is allowed; d's lower rate is not in force yet.
  EXPECT_EQ(plan_bulk_adjustment(staff, -100, "2026-02-01").below_zero, 1);
  EXPECT_EQ(plan_bulk_adjustment(staff, -100, "2026-03-01").below_zero, 2);
}

// Care 20 then 26 from March; driving 30 from February; cleaning 15.
StaffPayRates sample_person() {
  StaffPayRates p({{"care", {{"2026-03-01", 2600}, {"2026-01-01", 2000}}}});
  p.add("driving", {"2026-02-01", 3000});
  p.add("cleaning", {"2026-01-01", 1500});
  return p;
}

struct ServiceRateCase {
  const char* label;
  std::vector<std::string> required;
  const char* date;
  std::optional<Cents> expect;
};

void PrintTo(const ServiceRateCase& c, std::ostream* os) { *os << c.label; }

class PayForService : public ::testing::TestWithParam<ServiceRateCase> {};

TEST_P(PayForService, HighestRequiredRateElseHighestOverall) {
  const auto& c = GetParam();
  EXPECT_EQ(sample_person().for_service(c.required, c.date), c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PayForService,
    ::testing::Values(
        ServiceRateCase{"one_required_skill", {"care"}, "2026-02-15", 2000},
        ServiceRateCase{"required_rate_changes_on_its_date", {"care"}, "2026-03-01", 2600},
        ServiceRateCase{"highest_of_the_required", {"care", "cleaning"}, "2026-03-01", 2600},
        ServiceRateCase{"nothing_required_takes_highest_overall", {}, "2026-02-15", 3000},
        ServiceRateCase{"required_without_rate_takes_highest_overall", {"welding"}, "2026-02-15",
                        3000},
        ServiceRateCase{"rates_not_yet_in_force_do_not_count", {}, "2026-01-15", 2000},
        ServiceRateCase{"nothing_in_force_at_all", {"care"}, "2025-12-31", std::nullopt}));

TEST(PayForService, KnowsWhetherARequiredSkillHasARate) {
  const auto p = sample_person();
  EXPECT_TRUE(p.has_required_rate({"welding", "driving"}, "2026-02-01"));
  EXPECT_FALSE(p.has_required_rate({"driving"}, "2026-01-31"));
  EXPECT_FALSE(p.has_required_rate({}, "2026-02-01"));
  EXPECT_EQ(p.in_force("care", "2026-02-28"), 2000);
  EXPECT_FALSE(p.in_force("welding", "2026-02-28").has_value());
}

struct CentsCase {
  double dollars;
  std::optional<Cents> expect;
};

void PrintTo(const CentsCase& c, std::ostream* os) { *os << c.dollars; }

class DollarsToCents : public ::testing::TestWithParam<CentsCase> {};

TEST_P(DollarsToCents, NearestCentHalvesAwayFromZero) {
  EXPECT_EQ(cents_from_dollars(GetParam().dollars), GetParam().expect);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, DollarsToCents,
    ::testing::Values(CentsCase{0, 0}, CentsCase{12.5, 1250}, CentsCase{19.99, 1999},
                      // 0.615 and 1.005 sit just below their halves as doubles;
                      // their written form decides.
                      CentsCase{0.615, 62}, CentsCase{1.005, 101}, CentsCase{2.675, 268},
                      CentsCase{0.004, 0}, CentsCase{0.0049999, 0}, CentsCase{-0.5, -50},
                      CentsCase{-1.005, -101}, CentsCase{1e-7, 0}, CentsCase{1e6, 100000000},
                      CentsCase{1e6 + 1, std::nullopt}, CentsCase{-1e6 - 1, std::nullopt}));

TEST(CalendarDate, AcceptsOnlyRealDatesInOneForm) {
  for (const char* ok : {"2026-01-01", "2026-02-28", "2024-02-29", "2000-02-29", "2026-12-31"}) {
    EXPECT_TRUE(is_calendar_date(ok)) << ok;
  }
  for (const char* bad : {"2026-02-29", "1900-02-29", "2026-02-30", "2026-04-31", "2026-13-01",
                          "2026-00-10", "2026-01-00", "2026-1-01", "26-01-01", "2026/01/01",
                          "2026-01-01T00:00", " 2026-01-01", "", "abcd-ef-gh", "0999-01-01"}) {
    EXPECT_FALSE(is_calendar_date(bad)) << bad;
  }
}

}  // namespace
}  // namespace tandor::rates
