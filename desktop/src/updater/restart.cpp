// restart_installed: execv keeps the process id, so whatever started the host
// (a desktop launcher, a terminal) still sees the same process.
#include <unistd.h>

#include <string>

#include "updater.hpp"

namespace tandor::updater {

void restart_installed(const std::filesystem::path& executable, char** argv) {
  // Descriptors the host (GTK, WebKit, libcurl) opened without close-on-exec
  // must not leak into the new program. Marking rather than closing them
  // leaves this process intact when execv fails.
  ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
  std::string path = executable.string();
  char* fallback[] = {path.data(), nullptr};
  ::execv(path.c_str(), argv && argv[0] ? argv : fallback);
}

}  // namespace tandor::updater
