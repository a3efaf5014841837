#include "db/schema_probe.hpp"

#include <soci/soci.h>

namespace tandor {

bool table_exists(soci::session& sql, Dialect dialect, const std::string& table) {
  long long n = 0;
  if (dialect == Dialect::sqlite) {
    sql << "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = :t", soci::into(n),
        soci::use(table);
  } else {
    sql << "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
           "AND table_name = :t",
        soci::into(n), soci::use(table);
  }
  return n > 0;
}

}  // namespace tandor
