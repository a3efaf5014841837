// A pool of SOCI sessions over SQLite (the embedded default, one file in the data
// directory, WAL mode) or PostgreSQL. Thread-safe: each call borrows one session
// for its duration.
#pragma once

#include <soci/connection-pool.h>
#include <soci/session.h>

#include <memory>
#include <string>

namespace tandor {

enum class Dialect { sqlite, postgresql };

class Database {
 public:
  // url: "postgresql://…" (or "postgres://…") or "sqlite:<path>"; anything else throws
  // std::invalid_argument.
  Database(const std::string& url, size_t pool_size);
  ~Database();

  Dialect dialect() const { return dialect_; }
  // Where the data lives, for the start-up log; never holds a password.
  const std::string& description() const { return description_; }

  template <class F>
  auto with_session(F&& f) {
    soci::session sql(*pool_);
    return f(sql);
  }

  // Like with_session, but also hands over the session's slot number
  // (0..pool_size()-1), so callers can keep prepared statements per session.
  template <class F>
  auto with_slot(F&& f) {
    struct Lease {
      soci::connection_pool& pool;
      size_t slot;
      ~Lease() { pool.give_back(slot); }
    } lease{*pool_, pool_->lease()};
    return f(pool_->at(lease.slot), lease.slot);
  }
  size_t pool_size() const { return pool_size_; }

  // Runs f inside a transaction that holds the write lock from its start on SQLite
  // (BEGIN IMMEDIATE), so concurrent writers wait instead of failing mid-way.
  template <class F>
  auto in_transaction(F&& f) {
    soci::session sql(*pool_);
    begin(sql);
    try {
      if constexpr (std::is_void_v<decltype(f(sql))>) {
        f(sql);
        sql << "COMMIT";
      } else {
        auto result = f(sql);
        sql << "COMMIT";
        return result;
      }
    } catch (...) {
      try {
        sql << "ROLLBACK";
      } catch (...) {
      }
      throw;
    }
  }

 private:
  void begin(soci::session& sql) const;

  Dialect dialect_;
  size_t pool_size_;
  std::string description_;
  std::unique_ptr<soci::connection_pool> pool_;
};

}  // namespace tandor
