// Files and directories only their owner may read: the data directory holds
// the database (with the token signing key) and mail carrying sign-in codes.
// Directories are made 0700 and files 0600, whatever the umask.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace tandor {

// Creates `dir` and any missing parents as 0700 (existing ones are left as
// they are). Throws std::filesystem::filesystem_error on failure.
void create_private_directories(const std::filesystem::path& dir);

// Writes `bytes` to a new file `path` created 0600 (fails if it exists).
// Returns false on any failure; a half-written file is removed.
bool write_private_file(const std::filesystem::path& path, std::string_view bytes);

// Removes the group and other permission bits of `path` when it is a plain
// file or directory (symbolic links are left alone) that has any. Returns the
// old mode when it changed; nullopt when nothing changed or it could not be
// changed (logged at warn).
std::optional<mode_t> make_owner_only(const std::filesystem::path& path);

}  // namespace tandor
