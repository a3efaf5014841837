#include "db/migrations.hpp"

#include <soci/soci.h>
#include <spdlog/spdlog.h>

#include <set>
#include <sstream>

#include "util/text.hpp"

namespace tandor {

namespace {

// Any constant shared by all instances; names the advisory lock on PostgreSQL.
constexpr long long kMigrationLockKey = 7'341'001;

void apply_all(soci::session& sql, Dialect dialect, const std::vector<Migration>& migrations,
               int& applied) {
  sql << "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
         "name TEXT NOT NULL, applied_at TEXT NOT NULL)";
  std::set<int> done;
  {
    soci::rowset<int> rows = (sql.prepare << "SELECT version FROM schema_migrations");
    for (int v : rows) done.insert(v);
  }
  for (const auto& m : migrations) {
    if (done.count(m.version)) continue;
    if (dialect == Dialect::postgresql) sql << "BEGIN";
    for (const auto& stmt : split_statements(m.sql)) sql << stmt;
    sql << "INSERT INTO schema_migrations (version, name, applied_at) VALUES (:v, :n, "
        << (dialect == Dialect::sqlite ? "datetime('now')" : "now()::text") << ")",
        soci::use(m.version), soci::use(m.name);
    if (dialect == Dialect::postgresql) sql << "COMMIT";
    spdlog::info("database: applied migration {:03d} {}", m.version, m.name);
    ++applied;
  }
}

}  // namespace

std::vector<std::string> split_statements(const std::string& script) {
  std::vector<std::string> out;
  std::string current;
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    const auto t = trim(line);
    if (t.empty() || t.rfind("--", 0) == 0) continue;
    current += line + "\n";
    if (t.back() == ';') {
      current = trim(current);
      current.pop_back();
      out.push_back(current);
      current.clear();
    }
  }
  if (!trim(current).empty()) out.push_back(trim(current));
  return out;
}

int run_migrations(Database& db, const std::vector<Migration>& migrations) {
  int applied = 0;
  db.with_session([&](soci::session& sql) {
    if (db.dialect() == Dialect::postgresql) {
      sql << "SELECT pg_advisory_lock(" << kMigrationLockKey << ")";
      try {
        apply_all(sql, db.dialect(), migrations, applied);
      } catch (...) {
        try {
          sql << "ROLLBACK";
        } catch (...) {
        }
        sql << "SELECT pg_advisory_unlock(" << kMigrationLockKey << ")";
        throw;
      }
      sql << "SELECT pg_advisory_unlock(" << kMigrationLockKey << ")";
    } else {
      // SQLite's DDL is transactional: one exclusive transaction is the lock.
      sql << "BEGIN EXCLUSIVE";
      try {
        apply_all(sql, db.dialect(), migrations, applied);
        sql << "COMMIT";
      } catch (...) {
        sql << "ROLLBACK";
        throw;
      }
    }
  });
  return applied;
}

}  // namespace tandor
