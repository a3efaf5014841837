// The check a pooled connection passes on its way back to the pool: it must
// not be inside a transaction. On SQLite a statement stepped to a row but not
// to its end (or reset) keeps the connection's read snapshot open, and in WAL
// mode that connection then serves old rows for good and cannot write
// ("database is locked"); on PostgreSQL an unfinished BEGIN would hold locks
// and leak its work into the next borrower's requests.
//
// A connection that fails the check is repaired (its busy statements reset,
// its transaction rolled back) and logged at error level with the statement's
// SQL text, which holds placeholders and never bound values. The tests fail a
// run whose server logged kOpenTransactionLog.
#pragma once

#include <soci/session.h>

namespace tandor {

inline constexpr const char* kOpenTransactionLog = "connection returned to the pool inside a transaction";

// Repairs and logs; returns how many problems were found (0 for a clean
// connection). Never throws.
int close_open_transaction(soci::session& sql) noexcept;

}  // namespace tandor
