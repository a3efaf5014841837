// Fits the connection cap under the process's open-file limit. Every
// connection holds one descriptor, and the database, logs and mail need
// theirs too: a cap the limit cannot carry would end in accept failures
// (EMFILE) instead of orderly refusals.
#pragma once

#include <cstddef>

namespace tandor {

// Raises the soft open-file limit to the hard limit (allowed without
// privileges) and returns the soft limit in force afterwards.
size_t raise_open_file_limit();

// `requested`, or less when the open-file limit minus a reserve for the
// database connections and everything else cannot carry it (logged at warn).
// Raises the soft limit first. Never below 8.
size_t fit_connection_cap(size_t requested, size_t database_connections);

}  // namespace tandor
