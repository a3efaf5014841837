#include "tandor/embedded_files.hpp"

#include <string>

namespace tandor {

namespace {

constexpr std::string_view kIndexPath = "/index.html";

// One leading "/" and no trailing "/"; "" stays "" (the root).
std::string normalise_request_path(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  if (path.empty()) return {};
  std::string out;
  out.reserve(path.size() + 1);
  out += '/';
  out += path;
  return out;
}

}  // namespace

const EmbeddedFile* find_embedded(std::span<const EmbeddedFile> table, std::string_view path) {
  // The table holds a handful of entries; a linear scan needs no sortedness contract.
  for (const auto& file : table) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

const EmbeddedFile* find_embedded(std::string_view path) {
  return find_embedded(embedded_files(), path);
}

const EmbeddedFile* resolve_embedded(std::span<const EmbeddedFile> table,
                                     std::string_view request_path) {
  const auto path = normalise_request_path(request_path);
  if (!path.empty()) {
    if (const auto* file = find_embedded(table, path)) return file;
    if (const auto* file = find_embedded(table, path + ".html")) return file;
    // A folder's own page only when asked for as a folder ("/staff/"): without
    // the slash, and below it, a name is a route of the main app ("/staff" is
    // the office's Staff page, "/staff/{id}" a staff member's).
    if (request_path.ends_with('/')) {
      if (const auto* file = find_embedded(table, path + "/index.html")) return file;
    }
  }
  return find_embedded(table, kIndexPath);
}

const EmbeddedFile* resolve_embedded(std::string_view request_path) {
  return resolve_embedded(embedded_files(), request_path);
}

}  // namespace tandor
