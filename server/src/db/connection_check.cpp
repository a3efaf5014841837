#include "db/connection_check.hpp"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>  // declares SQLite's API in sqlite_api
#include <spdlog/spdlog.h>

namespace tandor {

namespace {

int check_sqlite(sqlite_api::sqlite3* db) {
  int problems = 0;
  // Busy statements: stepped at least once and neither finished nor reset.
  for (auto* st = sqlite_api::sqlite3_next_stmt(db, nullptr); st;
       st = sqlite_api::sqlite3_next_stmt(db, st)) {
    if (!sqlite_api::sqlite3_stmt_busy(st)) continue;
    const char* text = sqlite_api::sqlite3_sql(st);
    spdlog::error("database: {}: a statement was not read to its end: {}", kOpenTransactionLog,
                  text ? text : "?");
    sqlite_api::sqlite3_reset(st);
    ++problems;
  }
  // An explicit transaction left open (BEGIN without COMMIT or ROLLBACK).
  if (!sqlite_api::sqlite3_get_autocommit(db)) {
    spdlog::error("database: {}: an explicit transaction was left open", kOpenTransactionLog);
    sqlite_api::sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    ++problems;
  }
  return problems;
}

int check_postgresql(PGconn* conn) {
  const auto status = PQtransactionStatus(conn);
  if (status == PQTRANS_IDLE || status == PQTRANS_UNKNOWN) return 0;  // unknown: a broken link
  spdlog::error("database: {}: transaction status {}", kOpenTransactionLog, static_cast<int>(status));
  if (status != PQTRANS_ACTIVE) {
    PGresult* r = PQexec(conn, "ROLLBACK");
    PQclear(r);
  }
  return 1;
}

}  // namespace

int close_open_transaction(soci::session& sql) noexcept {
  try {
    // The backends' type information is not exported, so the name tells them apart.
    auto* backend = sql.get_backend();
    if (!backend) return 0;
    const auto name = sql.get_backend_name();
    if (name == "sqlite3") {
      auto* conn = static_cast<soci::sqlite3_session_backend*>(backend)->conn_;
      return conn ? check_sqlite(conn) : 0;
    }
    if (name == "postgresql") {
      auto* conn = static_cast<soci::postgresql_session_backend*>(backend)->conn_;
      return conn ? check_postgresql(conn) : 0;
    }
  } catch (...) {
  }
  return 0;
}

}  // namespace tandor
