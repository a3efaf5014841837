// Whether a table exists. Tables that later migrations add may be missing from
// an older schema; readers of them treat a missing table as empty.
#pragma once

#include <soci/session.h>

#include <string>

#include "db/database.hpp"

namespace tandor {

bool table_exists(soci::session& sql, Dialect dialect, const std::string& table);

}  // namespace tandor
