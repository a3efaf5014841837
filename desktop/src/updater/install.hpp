// Replacing the installed tree with a verified archive's content. The new tree
// is unpacked into "<install_dir>.new-<random>" beside the installed one (same
// file system, so renames are atomic) and exchanged with it in one
// renameat2(RENAME_EXCHANGE); where the file system cannot exchange, the old
// tree is renamed to "<install_dir>.old-<random>" first and the new one renamed
// into place. The old tree is then removed. A running program keeps its open
// files, so it goes on until it is restarted.
#pragma once

#include <filesystem>
#include <string>

namespace tandor::updater {

// archive_fd: an open .tar.gz whose signature has been verified. Every name
// directly inside install_dir must also be at the top of the archive, since
// the old tree is discarded whole. Throws UpdateError; until the exchange, any
// failure removes the new tree and leaves install_dir as it was.
void install_archive(int archive_fd, const std::filesystem::path& install_dir);

// install_dir as an absolute path without a trailing slash; throws UpdateError
// when it is empty or is not an existing directory.
std::filesystem::path installed_directory(const std::filesystem::path& install_dir);

// Hex text from the system's random source, for sibling names nobody can guess.
std::string random_suffix();

}  // namespace tandor::updater
