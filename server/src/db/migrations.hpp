// Numbered schema migrations, compiled into the binary from server/migrations/.
// run_migrations applies the missing ones in order, each in its own transaction,
// while holding a lock so that several instances starting together apply each
// migration once.
#pragma once

#include <string>
#include <vector>

#include "db/database.hpp"

namespace tandor {

struct Migration {
  int version;
  std::string name;
  std::string sql;  // statements separated by ";" at the end of a line
};

// The embedded migrations, sorted by version (generated at build time).
const std::vector<Migration>& embedded_migrations();

// Returns the number of migrations applied by this call.
int run_migrations(Database& db, const std::vector<Migration>& migrations);

// Splits a migration script into statements, dropping "--" comment lines.
std::vector<std::string> split_statements(const std::string& script);

}  // namespace tandor
