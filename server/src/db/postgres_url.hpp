// PostgreSQL URLs as libpq keyword strings. SOCI rewrites connection strings as
// keyword pairs, which mangles a bare URI, so the server converts URLs itself.
#pragma once

#include <string>

namespace tandor {

// "postgresql://user:pw@host:5432/db?sslmode=require" ->
// "host=host port=5432 user=user password=pw dbname=db sslmode=require".
// Components are percent-decoded; values with blanks or quotes are quoted.
std::string postgres_keywords(const std::string& url);

}  // namespace tandor
