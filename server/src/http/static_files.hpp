// Serves the UI's files from the embedded, Brotli-compressed file table to
// browsers: every GET outside /api/ goes through the table's path rules.
#pragma once

#include <span>

#include "http/dispatcher.hpp"
#include "tandor/embedded_files.hpp"

namespace tandor {

// Answers from the table compiled into the program.
FallbackHandler make_static_file_handler();

// Answers from `table`, which must outlive the handler (tests pass their own).
// Brotli bytes go out as they are to clients that accept "br"; others get the
// decompressed bytes, decompressed once per file and kept. Thread-safe.
FallbackHandler make_static_file_handler(std::span<const EmbeddedFile> table);

}  // namespace tandor
