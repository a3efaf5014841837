/*
 * Runs the system tar over an update archive held in an open descriptor. list_archive asks for a
 * verbose, C-quoted listing and hands it to the entry checks. unpack_archive extracts into a
 * directory and then walks the result with check_unpacked_tree. Each call rewinds the descriptor
 * first, so tar always reads from byte zero, and the first line of tar's error text becomes the
 * UpdateError message.
 */
#include "archive.hpp"

#include <unistd.h>

#include <algorithm>

#include "subprocess.hpp"
#include "updater.hpp"

namespace tandor::updater {

namespace fs = std::filesystem;

namespace {

// 64 << 20 is 64 MiB, the most tar output kept in memory.
constexpr std::size_t max_tar_output = 64 << 20;

// Looks only at these fixed absolute locations and does not search PATH.
std::string tar_program() {
  for (const char* candidate : {"/usr/bin/tar", "/bin/tar"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  throw UpdateError("The program \"tar\" needed to unpack updates is not installed.");
}

void rewind(int fd) {
  // lseek returns the new offset, so anything but 0, including -1 on error, means the archive
  // cannot be read from its start.
  if (::lseek(fd, 0, SEEK_SET) != 0) throw UpdateError("The downloaded update could not be read.");
}

// gzip opens its complaints with an empty line.
std::string first_line(const std::string& text) {
  // For "\ngzip: stdin: not in gzip format\n", start skips the leading newline and the result is
  // "gzip: stdin: not in gzip format". With no later newline, npos minus start still takes the
  // rest.
  const auto start = std::min(text.find_first_not_of('\n'), text.size());
  return text.substr(start, text.find('\n', start) - start);
}

}  // namespace

std::vector<archive_entry> list_archive(int archive_fd) {
  rewind(archive_fd);
  // -t lists, -v adds the type letter and link targets, -z unzips, and -f - reads the descriptor
  // as stdin. --numeric-owner keeps owner names, which could contain quotes, out of the text the
  // parser scans for its first quote.
  const auto result =
      run_process(tar_program(), {"-tvz", "-f", "-", "--quoting-style=c", "--numeric-owner"},
                  archive_fd, max_tar_output);
  if (result.exit_code != 0) {
    throw UpdateError("The update archive is damaged: " + first_line(result.errors));
  }
  auto entries = parse_tar_listing(result.output);
  check_archive_entries(entries);
  return entries;
}

void unpack_archive(int archive_fd, const fs::path& into) {
  rewind(archive_fd);
  // The two --no-same options drop owners and mode bits such as set-id. --delay-directory-restore
  // sets directory modes only after their contents are written, so a read-only directory does not
  // block its own files.
  const auto result = run_process(tar_program(),
                                  {"-xz", "-f", "-", "-C", into.string(), "--no-same-owner",
                                   "--no-same-permissions", "--delay-directory-restore"},
                                  archive_fd, max_tar_output);
  if (result.exit_code != 0) {
    throw UpdateError("The update could not be unpacked: " + first_line(result.errors));
  }
  // Checks what actually landed on disk, independent of what the listing said.
  check_unpacked_tree(into);
}

void check_unpacked_tree(const fs::path& root) {
  std::error_code error;
  // Canonicalising root first means the relative paths below are measured against a base without
  // links.
  const auto base = fs::canonical(root, error);
  if (error) throw UpdateError("The unpacked update could not be checked.");
  fs::recursive_directory_iterator it(base, error), end;  // does not follow symlinks
  for (; !error && it != end; it.increment(error)) {
    const auto status = it->symlink_status();
    if (fs::is_regular_file(status) || fs::is_directory(status)) continue;
    if (!fs::is_symlink(status)) {
      throw UpdateError("The update archive holds a special file: " + it->path().string());
    }
    std::error_code link_error;
    const auto target = fs::read_symlink(it->path(), link_error);
    fs::path relative;
    if (!link_error) {
      relative = fs::weakly_canonical(it->path().parent_path() / target, link_error)
                     .lexically_relative(base);
    }
    // lexically_relative gives an empty path when no relative form to base exists, and one
    // starting with ".." when the target climbs out. Both are refused, as is a link that cannot be
    // read or resolved.
    if (link_error || relative.empty() || *relative.begin() == "..") {
      throw UpdateError("The update archive links outside the program folder: " +
                        it->path().string());
    }
  }
  // An iterator error ends the loop early, so it is reported here rather than letting a partial
  // walk pass.
  if (error) throw UpdateError("The unpacked update could not be checked.");
}

}  // namespace tandor::updater
