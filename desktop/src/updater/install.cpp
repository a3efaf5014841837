#include "install.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <stdio.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <set>

#include "archive.hpp"
#include "sodium_init.hpp"
#include "updater.hpp"

namespace tandor::updater {

namespace fs = std::filesystem;

namespace {

// Removes a half-built tree unless released.
class tree_guard {
 public:
  explicit tree_guard(fs::path path) : path_(std::move(path)) {}
  tree_guard(const tree_guard&) = delete;
  tree_guard& operator=(const tree_guard&) = delete;
  ~tree_guard() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  void release() { path_.clear(); }

 private:
  fs::path path_;
};

fs::path sibling(const fs::path& dir, const char* tag) {
  return fs::path(dir.string() + tag + random_suffix());
}

[[noreturn]] void cannot_replace(int error) {
  throw UpdateError(std::string("The installed program could not be replaced: ") +
                    std::strerror(error) + ".");
}

// After this returns, `dir` holds the new tree; the returned path holds the old one.
fs::path swap_into_place(const fs::path& staging, const fs::path& dir) {
  if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, dir.c_str(), RENAME_EXCHANGE) == 0) {
    return staging;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) cannot_replace(errno);
  const auto old = sibling(dir, ".old-");
  if (::rename(dir.c_str(), old.c_str()) != 0) cannot_replace(errno);
  if (::rename(staging.c_str(), dir.c_str()) != 0) {
    const int error = errno;
    ::rename(old.c_str(), dir.c_str());
    cannot_replace(error);
  }
  return old;
}

// The swap discards everything in dir, so the update must bring a
// replacement for each thing there. This refuses a misconfigured install_dir
// (such as /usr/bin, or bin/ where the archive holds bin/ and share/) before it
// could be swapped away; a release may add top-level names but not drop them.
void require_same_layout(const fs::path& dir, const std::set<std::string>& archive_names) {
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const auto name = it->path().filename().string();
    if (!archive_names.count(name)) {
      throw UpdateError("The update does not match the installed program: it has no \"" + name +
                        "\" for " + dir.string() + ".");
    }
  }
  if (error) throw UpdateError("The installation folder " + dir.string() + " could not be read.");
}

}  // namespace

std::string random_suffix() {
  ensure_sodium();
  std::array<unsigned char, 6> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::array<char, bytes.size() * 2 + 1> text{};
  sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
  return text.data();
}

fs::path installed_directory(const fs::path& install_dir) {
  if (install_dir.empty()) throw UpdateError("The installation folder is not known.");
  std::error_code error;
  auto dir = fs::absolute(install_dir, error).lexically_normal();
  if (!error && dir.filename().empty()) dir = dir.parent_path();
  if (error || !fs::is_directory(dir, error) || dir == dir.root_path()) {
    throw UpdateError("The installation folder " + install_dir.string() + " was not found.");
  }
  return dir;
}

void install_archive(int archive_fd, const fs::path& install_dir) {
  const auto dir = installed_directory(install_dir);
  require_same_layout(dir, top_level_names(list_archive(archive_fd)));

  const auto staging = sibling(dir, ".new-");
  std::error_code error;
  if (!fs::create_directory(staging, error) || error) {
    throw UpdateError("Could not prepare the update beside " + dir.string() + ": " +
                      error.message() + ".");
  }
  tree_guard new_tree(staging);
  unpack_archive(archive_fd, staging);
  // The new tree takes the installed folder's permissions, not mkdir's defaults.
  if (const auto installed = fs::status(dir, error); !error) {
    fs::permissions(staging, installed.permissions(), error);
  }

  tree_guard old_tree(swap_into_place(staging, dir));
  new_tree.release();
}

}  // namespace tandor::updater
