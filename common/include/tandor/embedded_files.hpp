// The UI's files, compiled into the program as Brotli-compressed bytes, and the
// path rules by which both the server and the desktop host answer requests for
// them. The table is generated at build time from the UI build (ui/dist) by
// tandor_embed_files; it is immutable and safe to read from any thread.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tandor {

struct EmbeddedFile {
  std::string_view path;          // request path with one leading "/", e.g. "/assets/index-x.js"
  std::string_view content_type;  // value for the Content-Type header
  std::string_view brotli;        // the file's bytes, Brotli-compressed (RFC 7932)
  size_t size;                    // length of the decompressed bytes
};

// The table compiled into this program, sorted by path.
std::span<const EmbeddedFile> embedded_files();

// Exact lookup of a table path ("/index.html"); nullptr when absent.
const EmbeddedFile* find_embedded(std::string_view path);
const EmbeddedFile* find_embedded(std::span<const EmbeddedFile> table, std::string_view path);

// The file that answers a request path (without its query string):
//  - the path gets exactly one leading "/" and loses one trailing "/";
//  - an empty path means "/index.html";
//  - a path not in the table is tried as path + ".html", then, only when it was
//    asked for as a folder (a trailing "/": "/staff/"), as path + "/index.html",
//    and is finally answered with "/index.html", so the main app's own routes
//    ("/staff", "/staff/{id}") survive a reload.
// nullptr only when even "/index.html" is missing. Lookups are exact matches, so
// dot segments such as "/../x" never reach anything outside the table.
const EmbeddedFile* resolve_embedded(std::string_view request_path);
const EmbeddedFile* resolve_embedded(std::span<const EmbeddedFile> table,
                                     std::string_view request_path);

// Decompresses one Brotli stream whose decompressed length must be exactly
// expected_size. Throws std::runtime_error on corrupt or truncated data, trailing
// bytes, or a length other than expected_size.
std::string brotli_decompress(std::string_view compressed, size_t expected_size);

}  // namespace tandor
