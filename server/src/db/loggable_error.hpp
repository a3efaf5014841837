// The text of a failure, fit for the log. A database error's own text carries
// the statement's bound values (SOCI appends `with :email="…"`) and, on
// PostgreSQL, a DETAIL line that quotes the offending key (an address, a
// name): both are personal data. This keeps the error and the statement's SQL
// text (placeholders only) and drops the values.
#pragma once

#include <exception>
#include <string>

namespace tandor {

std::string loggable_error(const std::exception& e);

}  // namespace tandor
