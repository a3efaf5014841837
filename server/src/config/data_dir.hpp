// The data directory's modes. It holds the SQLite database (with the token
// signing key) and the mail outbox (with sign-in codes), so only the server's
// own user may read it: the directory and mail/ are 0700, their files 0600.
// Installs made before this rule may have 0755 directories and 0644 files;
// those are tightened at every start, each change logged at warn (paths only).
#pragma once

#include "config/settings.hpp"

namespace tandor {

// Creates the data directory (0700) when this run uses it (the default SQLite
// database or the mail outbox), and tightens what already exists: the data
// directory, the SQLite database files (tandor.db and its -wal, -shm and
// -journal companions), mail/ and its messages. A database given with
// --database sqlite:<path> elsewhere gets only its own files tightened, never
// the directory it sits in. Call before the database opens, after umask(077).
void secure_data_dir(const Settings& settings);

}  // namespace tandor
