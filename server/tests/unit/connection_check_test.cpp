// A pooled SQLite connection must come back to the pool outside any
// transaction: a statement stepped to its first row and left there keeps a
// read snapshot open, after which that connection serves old rows and cannot
// write. The pool's check finds and repairs that on the way back.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <filesystem>
#include <optional>
#include <random>

#include "db/database.hpp"
#include "db/single_row.hpp"

namespace tandor {
namespace {

class ConnectionCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("tandor-conn-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    url_ = "sqlite:" + (dir_ / "t.db").string();
    reader_ = std::make_unique<Database>(url_, 1);  // one connection: every lease is the same one
    writer_ = std::make_unique<Database>(url_, 1);
    writer_->with_session([](soci::session& sql) {
      sql << "CREATE TABLE t (v INTEGER)";
      sql << "INSERT INTO t VALUES (1)";
    });
  }
  void TearDown() override {
    kept_.reset();
    reader_.reset();
    writer_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Prepares a statement kept beyond the lease (as per-session statements are)
  // and runs it with `run`.
  template <class Run>
  void run_kept_count(Run run) {
    reader_->with_session([&](soci::session& sql) {
      if (!kept_) kept_.emplace((sql.prepare << "SELECT COUNT(*) FROM t", soci::into(count_)));
      run(*kept_);
    });
  }

  long long count_now() {
    long long n = 0;
    reader_->with_session([&](soci::session& sql) { sql << "SELECT COUNT(*) FROM t", soci::into(n); });
    return n;
  }

  std::filesystem::path dir_;
  std::string url_;
  std::unique_ptr<Database> reader_, writer_;
  std::optional<soci::statement> kept_;
  long long count_ = 0;
};

TEST_F(ConnectionCheck, StatementLeftOnItsRowIsResetAndTheConnectionSeesLaterWrites) {
  run_kept_count([](soci::statement& st) { st.execute(true); });  // the mistake
  EXPECT_EQ(reader_->open_transactions_returned(), 1);

  writer_->with_session([](soci::session& sql) { sql << "INSERT INTO t VALUES (2)"; });
  EXPECT_EQ(count_now(), 2);  // a stale snapshot would still count 1
  reader_->with_session([](soci::session& sql) { sql << "INSERT INTO t VALUES (3)"; });
  EXPECT_EQ(count_now(), 3);
}

TEST_F(ConnectionCheck, StatementReadToItsEndPassesTheCheck) {
  run_kept_count([](soci::statement& st) { EXPECT_TRUE(fetch_single_row(st)); });
  run_kept_count([](soci::statement& st) { EXPECT_TRUE(fetch_single_row(st)); });
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(reader_->open_transactions_returned(), 0);
}

TEST_F(ConnectionCheck, TransactionLeftOpenIsRolledBack) {
  reader_->with_session([](soci::session& sql) {
    sql << "BEGIN";
    sql << "INSERT INTO t VALUES (9)";
  });
  EXPECT_EQ(reader_->open_transactions_returned(), 1);
  long long n = 0;
  writer_->with_session([&](soci::session& sql) {
    sql << "INSERT INTO t VALUES (2)";  // would wait on the open write lock, then fail
    sql << "SELECT COUNT(*) FROM t", soci::into(n);
  });
  EXPECT_EQ(n, 2);
}

TEST_F(ConnectionCheck, CommittedAndRolledBackTransactionsPass) {
  reader_->in_transaction([](soci::session& sql) { sql << "INSERT INTO t VALUES (2)"; });
  EXPECT_THROW(reader_->in_transaction([](soci::session& sql) {
    sql << "INSERT INTO t VALUES (3)";
    throw std::runtime_error("refused");
  }),
               std::runtime_error);
  EXPECT_EQ(count_now(), 2);
  EXPECT_EQ(reader_->open_transactions_returned(), 0);
}

}  // namespace
}  // namespace tandor
