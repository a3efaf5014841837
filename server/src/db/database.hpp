// A pool of SOCI sessions over SQLite (the embedded default, one file in the data
// directory, WAL mode) or PostgreSQL. Thread-safe: each call borrows one session
// for its duration.
#pragma once

#include <soci/connection-pool.h>
#include <soci/session.h>

#include <atomic>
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
    Lease lease(*this);
    return f(lease.session());
  }

  // Like with_session, but also hands over the session's slot number
  // (0..pool_size()-1), so callers can keep prepared statements per session.
  template <class F>
  auto with_slot(F&& f) {
    Lease lease(*this);
    return f(lease.session(), lease.slot());
  }
  size_t pool_size() const { return pool_size_; }

  // How many times a connection came back to the pool inside a transaction
  // (see db/connection_check.hpp). Zero in a sound build.
  long long open_transactions_returned() const { return open_returned_.load(); }

  // Runs f inside a transaction that holds the write lock from its start on SQLite
  // (BEGIN IMMEDIATE), so concurrent writers wait instead of failing mid-way.
  template <class F>
  auto in_transaction(F&& f) {
    Lease lease(*this);
    soci::session& sql = lease.session();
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
  // One borrowed connection; on the way back it passes the open-transaction
  // check before another thread may take it.
  class Lease {
   public:
    explicit Lease(Database& db) : db_(db), slot_(db.pool_->lease()) {}
    ~Lease() { db_.give_back(slot_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    soci::session& session() { return db_.pool_->at(slot_); }
    size_t slot() const { return slot_; }

   private:
    Database& db_;
    size_t slot_;
  };

  void begin(soci::session& sql) const;
  void give_back(size_t slot) noexcept;

  Dialect dialect_;
  size_t pool_size_;
  std::string description_;
  std::unique_ptr<soci::connection_pool> pool_;
  std::atomic<long long> open_returned_{0};
};

}  // namespace tandor
