// Secrets the server makes for itself on first start (the token signing key,
// the code hashing key) and keeps in the database, so every instance of a
// scaled-out deployment shares them. Never logged.
#pragma once

#include <string>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor {

// Returns the named secret's 32 raw bytes, creating it on first use. Safe when
// several instances start together: the first insert wins and all read it back.
std::string load_or_create_secret(Database& db, const Clock& clock, const std::string& name);

}  // namespace tandor
