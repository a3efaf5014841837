// Serves the UI's files from the embedded, Brotli-compressed file table to
// browsers: every GET outside /api/ goes through the table's path rules.
#pragma once

#include "http/dispatcher.hpp"

namespace tandor {

FallbackHandler make_static_file_handler();

}  // namespace tandor
