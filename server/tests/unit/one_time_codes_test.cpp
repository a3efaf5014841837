#include <gtest/gtest.h>
#include <soci/soci.h>

#include "auth/one_time_codes.hpp"
#include "auth/throttle.hpp"
#include "db/migrations.hpp"
#include "test_database.hpp"

namespace tandor {
namespace {

class CodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.db().with_session([](soci::session& sql) {
      sql << "INSERT INTO organisations (id, name, created_at) VALUES ('o1', 'Org', 0)";
      sql << "INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, "
             "created_at) VALUES ('u1', 'o1', 'a@b.co', 'a@b.co', 'A', 'x', 'owner', 0)";
    });
  }
  std::string wrong_code(const std::string& right) { return right == "000000" ? "000001" : "000000"; }

  test::TestDatabase t;
  test::ManualClock clock;
  OneTimeCodes codes{t.db(), clock, std::string(32, 'k')};
};

TEST_F(CodesTest, AcceptedOnceThenConsumed) {
  const auto code = codes.issue("u1", CodePurpose::verify_email);
  ASSERT_EQ(code.size(), 6u);
  EXPECT_EQ(codes.check("u1", CodePurpose::verify_email, code), CodeCheck::accepted);
  EXPECT_EQ(codes.check("u1", CodePurpose::verify_email, code), CodeCheck::none);
}

TEST_F(CodesTest, PurposesDoNotMix) {
  const auto code = codes.issue("u1", CodePurpose::verify_email);
  EXPECT_EQ(codes.check("u1", CodePurpose::reset_password, code), CodeCheck::none);
  EXPECT_EQ(codes.check("u1", CodePurpose::verify_email, code), CodeCheck::accepted);
}

TEST_F(CodesTest, ExpiresAfterFifteenMinutes) {
  const auto code = codes.issue("u1", CodePurpose::reset_password);
  clock.now += kCodeLifetimeMs - 1;
  EXPECT_EQ(codes.check("u1", CodePurpose::reset_password, wrong_code(code)), CodeCheck::wrong);
  clock.now += 1;
  EXPECT_EQ(codes.check("u1", CodePurpose::reset_password, code), CodeCheck::expired);
}

TEST_F(CodesTest, FiveWrongAttemptsExhaustTheCode) {
  const auto code = codes.issue("u1", CodePurpose::verify_email);
  for (int i = 0; i < kCodeAttempts; ++i) {
    EXPECT_EQ(codes.check("u1", CodePurpose::verify_email, wrong_code(code)), CodeCheck::wrong);
  }
  EXPECT_EQ(codes.check("u1", CodePurpose::verify_email, code), CodeCheck::exhausted);
}

TEST_F(CodesTest, NewCodeReplacesOldAndResetsAttempts) {
  const auto first = codes.issue("u1", CodePurpose::verify_email);
  for (int i = 0; i < kCodeAttempts; ++i) {
    (void)codes.check("u1", CodePurpose::verify_email, wrong_code(first));
  }
  std::string second = codes.issue("u1", CodePurpose::verify_email);
  while (second == first) second = codes.issue("u1", CodePurpose::verify_email);
  EXPECT_EQ(codes.check("u1", CodePurpose::verify_email, first), CodeCheck::wrong);
  EXPECT_EQ(codes.check("u1", CodePurpose::verify_email, second), CodeCheck::accepted);
}

TEST_F(CodesTest, OnlyAHashIsStored) {
  const auto code = codes.issue("u1", CodePurpose::verify_email);
  std::string stored;
  t.db().with_session([&](soci::session& sql) {
    sql << "SELECT code_hash FROM one_time_codes WHERE user_id = 'u1'", soci::into(stored);
  });
  EXPECT_EQ(stored.find(code), std::string::npos);
  EXPECT_EQ(stored.size(), 64u);
}

TEST(Migrations, SplitStatementsDropsCommentsAndKeepsMultiLineStatements) {
  const auto stmts = split_statements(
      "-- header\nCREATE TABLE a (\n  x INTEGER\n);\n\n-- note\nCREATE INDEX i ON a(x);\n");
  ASSERT_EQ(stmts.size(), 2u);
  EXPECT_EQ(stmts[0], "CREATE TABLE a (\n  x INTEGER\n)");
  EXPECT_EQ(stmts[1], "CREATE INDEX i ON a(x)");
}

TEST(Migrations, RunningTwiceAppliesNothingTheSecondTime) {
  test::TestDatabase t;  // already migrated once
  EXPECT_EQ(run_migrations(t.db(), embedded_migrations()), 0);
}

}  // namespace
}  // namespace tandor
