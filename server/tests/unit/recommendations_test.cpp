#include <gtest/gtest.h>

#include "modules/scheduling/recommendations.hpp"

namespace tandor::scheduling {
namespace {

using namespace date::literals;

// ---- Scoring -------------------------------------------------------------

constexpr long long kEightHours = 8 * 60;

struct ScoreCase {
  const char* name;
  CandidateFacts facts;
  int score;
  bool exceed = false;
  bool approaching = false;
  long long shift_minutes = kEightHours;
  double limit = 40;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

CandidateFacts facts(Availability a = Availability::not_set, int required = 0, int matching = 0,
                     bool rate = true, bool conflict = false, long long week_minutes = 0) {
  return {a, required, matching, rate, conflict, week_minutes};
}

class Scoring : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(Scoring, ExactScoreAndFlags) {
  const auto& c = GetParam();
  const auto s = score_candidate(c.facts, c.shift_minutes, c.limit);
  EXPECT_EQ(s.score, c.score);
  EXPECT_EQ(s.would_exceed_weekly_limit, c.exceed);
  EXPECT_EQ(s.approaching_overtime, c.approaching);
}

INSTANTIATE_TEST_SUITE_P(
    OneFactorEach, Scoring,
    ::testing::Values(
        ScoreCase{"nothing known starts at 100", facts(), 100},
        ScoreCase{"availability covers the shift", facts(Availability::available), 135},
        ScoreCase{"availability set but not covering", facts(Availability::unavailable), 75},
        ScoreCase{"all of two skills", facts(Availability::not_set, 2, 2), 135},
        ScoreCase{"two of four skills: floor(17.5) minus two missing", facts(Availability::not_set, 4, 2),
                  100 + 17 - 30},
        ScoreCase{"one of three skills: floor(11.67) minus two missing",
                  facts(Availability::not_set, 3, 1), 100 + 11 - 30},
        ScoreCase{"none of one skill", facts(Availability::not_set, 1, 0), 85},
        ScoreCase{"skills required, no pay rate", facts(Availability::not_set, 1, 1, false), 35},
        ScoreCase{"no skills required: a missing rate costs nothing",
                  facts(Availability::not_set, 0, 0, false), 100},
        ScoreCase{"overlapping shift", facts(Availability::not_set, 0, 0, true, true), -100},
        ScoreCase{"exactly at the limit is not past it", facts(Availability::not_set, 0, 0, true, false, 32 * 60),
                  75, false, true},
        ScoreCase{"one minute past the limit", facts(Availability::not_set, 0, 0, true, false, 32 * 60 + 1), 40,
                  true, false},
        ScoreCase{"exactly 80 % is not past it", facts(Availability::not_set, 0, 0, true, false, 24 * 60), 100},
        ScoreCase{"one minute past 80 %", facts(Availability::not_set, 0, 0, true, false, 24 * 60 + 1), 75,
                  false, true},
        ScoreCase{"a lower limit from the settings", facts(Availability::not_set, 0, 0, true, false, 0), 40,
                  true, false, 9 * 60, 8},
        ScoreCase{"no limit (0) never warns", facts(Availability::not_set, 0, 0, true, false, 100 * 60), 100,
                  false, false, kEightHours, 0}));

INSTANTIATE_TEST_SUITE_P(
    Combined, Scoring,
    ::testing::Values(
        ScoreCase{"ideal: available with every skill", facts(Availability::available, 3, 3), 170},
        ScoreCase{"available, half the skills, no rate, over the limit",
                  facts(Availability::available, 2, 1, false, false, 35 * 60), 100 + 35 + 17 - 15 - 100 - 60,
                  true, false},
        ScoreCase{"unavailable, conflict and near the limit",
                  facts(Availability::unavailable, 0, 0, true, true, 25 * 60), 100 - 25 - 200 - 25, false, true},
        ScoreCase{"everything wrong", facts(Availability::unavailable, 4, 0, false, true, 40 * 60),
                  100 - 25 + 0 - 60 - 100 - 200 - 60, true, false}));

// ---- Availability --------------------------------------------------------

constexpr date::local_days kMonday{2026_y / 3 / 2};

WallTime at(date::local_days day, int hour, int minute = 0) { return {day, hour * 60 + minute}; }

AvailabilityWindow window(int dow, int from_hour, int to_hour, int to_minute = 0) {
  return {dow, from_hour * 60, to_hour * 60 + to_minute};
}

struct CoverCase {
  const char* name;
  std::vector<AvailabilityWindow> windows;
  WallTime start;
  WallTime end;
  Availability expect;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class Coverage : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Coverage, OfOneShift) {
  const auto& c = GetParam();
  EXPECT_EQ(availability_for(c.windows, c.start, c.end), c.expect);
}

const auto kTue = kMonday + date::days(1);
const auto kSun = kMonday + date::days(6);

INSTANTIATE_TEST_SUITE_P(
    Windows, Coverage,
    ::testing::Values(
        CoverCase{"no windows", {}, at(kMonday, 9), at(kMonday, 17), Availability::not_set},
        CoverCase{"a window spanning the shift", {window(0, 8, 18)}, at(kMonday, 9), at(kMonday, 17),
                  Availability::available},
        CoverCase{"a window exactly the shift", {window(0, 9, 17)}, at(kMonday, 9), at(kMonday, 17),
                  Availability::available},
        CoverCase{"a window starting late", {window(0, 10, 18)}, at(kMonday, 9), at(kMonday, 17),
                  Availability::unavailable},
        CoverCase{"a window ending early", {window(0, 8, 16, 59)}, at(kMonday, 9), at(kMonday, 17),
                  Availability::unavailable},
        CoverCase{"the window is on another day", {window(1, 0, 23, 59)}, at(kMonday, 9), at(kMonday, 17),
                  Availability::unavailable},
        CoverCase{"touching windows are not joined", {window(0, 9, 12), window(0, 12, 17)}, at(kMonday, 10),
                  at(kMonday, 15), Availability::unavailable},
        CoverCase{"the second window of the day covers", {window(0, 6, 8), window(0, 12, 20)},
                  at(kMonday, 13), at(kMonday, 18), Availability::available},
        CoverCase{"Sunday is day 6", {window(6, 9, 17)}, at(kSun, 9), at(kSun, 17), Availability::available},
        CoverCase{"ending at midnight needs a window to 23:59", {window(0, 16, 23, 59)}, at(kMonday, 16),
                  at(kTue, 0), Availability::available},
        CoverCase{"ending at midnight, window to 23:00", {window(0, 16, 23)}, at(kMonday, 16), at(kTue, 0),
                  Availability::unavailable},
        CoverCase{"overnight covered by two days' windows", {window(0, 20, 23, 59), window(1, 0, 7)},
                  at(kMonday, 22), at(kTue, 6), Availability::available},
        CoverCase{"overnight without the next morning", {window(0, 20, 23, 59)}, at(kMonday, 22), at(kTue, 6),
                  Availability::unavailable},
        CoverCase{"overnight, the next morning starts late", {window(0, 20, 23, 59), window(1, 1, 7)},
                  at(kMonday, 22), at(kTue, 6), Availability::unavailable},
        CoverCase{"Sunday night into Monday wraps the week", {window(6, 20, 23, 59), window(0, 0, 7)},
                  at(kSun, 22), at(kSun + date::days(1), 6), Availability::available}));

// ---- Ranking -------------------------------------------------------------

Recommendation row(std::string id, std::string name, int score) {
  Recommendation r;
  r.staff_id = std::move(id);
  r.full_name = std::move(name);
  r.score.score = score;
  return r;
}

TEST(Ranking, ScoreThenFoldedNameThenId) {
  std::vector<Recommendation> rows = {row("5", "bea", 100),  row("4", "Bea", 100), row("3", "alan", 100),
                                      row("2", "Zed", 170),  row("6", "Bea", 100), row("1", "Amy", -100)};
  rank_recommendations(rows);
  std::vector<std::string> ids;
  for (const auto& r : rows) ids.push_back(r.staff_id);
  EXPECT_EQ(ids, (std::vector<std::string>{"2", "3", "4", "5", "6", "1"}));
}

TEST(RecommendationJson, EveryMember) {
  auto r = row("s1", "Ann \"Nan\" Lee", 152);
  r.facts = facts(Availability::available, 2, 1, true, false, 450);
  r.missing_skills = {"First aid"};
  r.score.approaching_overtime = true;
  EXPECT_EQ(recommendations_json_text({r}),
            "[{\"staff_id\":\"s1\",\"full_name\":\"Ann \\\"Nan\\\" Lee\",\"score\":152,\"has_conflict\":false,"
            "\"has_pay_rate\":true,\"availability_status\":\"available\",\"required_skill_count\":2,"
            "\"matching_skill_count\":1,\"missing_skills\":[\"First aid\"],\"would_exceed_weekly_limit\":false,"
            "\"approaching_overtime\":true,\"hours_this_week\":7.5}]");
  EXPECT_EQ(recommendations_json_text({}), "[]");
}

}  // namespace
}  // namespace tandor::scheduling
