/*
 * Owns one descriptor to a file with no name. The constructor creates it exclusively under a
 * random suffix and unlinks the name at once. write appends bytes, and the destructor closes the
 * descriptor, which frees the space.
 */
#include "download_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "install.hpp"
#include "updater.hpp"

namespace tandor::updater {

download_file::download_file(const std::filesystem::path& beside) {
  const auto path = beside.string() + ".download-" + random_suffix();
  // O_EXCL fails rather than open a file already at that name, and 0600 limits it to the owner.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    throw UpdateError("Could not store the update beside " + beside.string() + ": " +
                      std::strerror(errno) + ".");
  }
  ::unlink(path.c_str());
}

download_file::~download_file() { ::close(fd_); }

void download_file::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
    // An interrupted write is retried, and a short write simply loops on the remainder.
    if (count < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure, so the loop cannot spin forever.
    if (count <= 0) {
      throw UpdateError(std::string("Could not store the update: ") + std::strerror(errno) + ".");
    }
    bytes.remove_prefix(static_cast<size_t>(count));
  }
}

}  // namespace tandor::updater
