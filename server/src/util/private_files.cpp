/*
 * Creates directories, writes new files and narrows existing permissions so that only the owner
 * can read them, using POSIX calls that set the mode at creation. A umask can only clear bits, so
 * it never widens 0700 or 0600. The three functions are independent and report failure in
 * different ways: an exception, false or nullopt.
 */
#include "util/private_files.hpp"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tandor {

void create_private_directories(const std::filesystem::path& dir) {
  if (dir.empty() || std::filesystem::is_directory(dir)) return;
  const auto parent = dir.parent_path();
  // Parents are made first, top down. The parent_path of a root path is the path itself, which
  // ends the recursion.
  if (!parent.empty() && parent != dir) create_private_directories(parent);
  // EEXIST is tolerated, so a directory made by someone else between the check and the mkdir is
  // not an error.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::filesystem::filesystem_error("could not create the directory", dir,
                                            std::error_code(errno, std::generic_category()));
  }
}

bool write_private_file(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  while (!bytes.empty()) {
    const auto n = ::write(fd, bytes.data(), bytes.size());
    // EINTR retries the write. A write of zero bytes counts as failure, so the loop cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

std::optional<mode_t> make_owner_only(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::nullopt;
  const mode_t old_mode = st.st_mode & 07777;
  // Example: 0644 becomes 0600 and 0644 is returned, while 0600 is left untouched and gives
  // nullopt.
  if ((old_mode & 0077) == 0) return std::nullopt;
  if (::chmod(path.c_str(), old_mode & ~mode_t{0077}) != 0) {
    spdlog::warn("could not restrict {} to its owner: {}", path.string(), std::strerror(errno));
    return std::nullopt;
  }
  return old_mode;
}

}  // namespace tandor
