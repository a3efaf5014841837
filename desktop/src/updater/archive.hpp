// Unpacking a verified update archive (.tar.gz) with the system's GNU tar.
// Both calls read the archive from an open descriptor from its start, so the
// bytes whose signature was checked are the bytes unpacked.
#pragma once

#include <filesystem>
#include <vector>

#include "archive_entries.hpp"

namespace tandor::updater {

// The archive's entries, checked by check_archive_entries. Throws UpdateError.
std::vector<archive_entry> list_archive(int archive_fd);

// Unpacks into the existing, empty directory `into`, without taking owners
// or set-id permissions from the archive, then checks what landed there.
// Throws UpdateError; the caller removes `into` on failure.
void unpack_archive(int archive_fd, const std::filesystem::path& into);

// Throws UpdateError when the tree under root holds anything but files,
// directories and symlinks that resolve inside root.
void check_unpacked_tree(const std::filesystem::path& root);

}  // namespace tandor::updater
