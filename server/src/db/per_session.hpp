// Prepared statements kept per pooled session, for the queries every request
// runs (authentication, permission lookups): preparing them anew each time
// costs more than running them. A session is leased to one thread at a time,
// so its slot needs no lock. T is constructed from a soci::session& and binds
// its own member variables.
#pragma once

#include <soci/session.h>

#include <memory>
#include <vector>

#include "db/database.hpp"

namespace tandor {

template <class T>
class PerSession {
 public:
  explicit PerSession(const Database& db) : items_(db.pool_size()) {}

  // Runs f(T&) with the slot's prepared object. A failure drops the object, so
  // a statement broken by a lost connection is prepared again next time.
  template <class F>
  auto with(Database& db, F&& f) {
    return db.with_slot([&](soci::session& sql, size_t slot) {
      auto& item = items_.at(slot);
      if (!item) item = std::make_unique<T>(sql);
      try {
        return f(*item);
      } catch (...) {
        item.reset();
        throw;
      }
    });
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace tandor
