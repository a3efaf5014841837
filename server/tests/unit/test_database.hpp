// A fresh SQLite database with every migration applied, in a temporary
// directory removed afterwards. For tests of repositories and stores.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "db/database.hpp"
#include "db/migrations.hpp"
#include "time/clock.hpp"

namespace tandor::test {

class TestDatabase {
 public:
  TestDatabase() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("tandor-unit-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    db_ = std::make_unique<Database>("sqlite:" + (dir_ / "t.db").string(), 2);
    run_migrations(*db_, embedded_migrations());
  }
  ~TestDatabase() {
    db_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Database& db() { return *db_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<Database> db_;
};

class ManualClock : public Clock {
 public:
  EpochMs now = 1'800'000'000'000;
  EpochMs now_ms() const override { return now; }
};

}  // namespace tandor::test
