// Reading a prepared SELECT that yields at most one row. A statement kept
// across requests (see db/per_session.hpp) must be stepped to its end: on
// SQLite an unfinished statement holds the connection's read snapshot open,
// and that connection goes on serving the rows as they were.
#pragma once

#include <soci/statement.h>

namespace tandor {

// Executes st and fills its into() variables from the row, if there is one.
// True when a row was found. The statement must yield at most one row (a
// lookup by key, an aggregate): a second row would overwrite the first.
inline bool fetch_single_row(soci::statement& st) {
  const bool found = st.execute(true);
  while (st.fetch()) {
  }
  return found;
}

}  // namespace tandor
