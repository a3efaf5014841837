/*
 * Captures how the running process was started, from Linux's /proc files, and can start it again
 * later. current_process builds a ProcessControl once. restart replays that path and those
 * arguments through the updater's restart_installed and treats any return from it as failure.
 */
#include "lib/process_control.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "lib/reply.hpp"
#include "updater/updater.hpp"

namespace tandor::desktop {

void ProcessControl::restart() const {
  // Works on copies because the new start takes mutable char pointers while this method is const.
  // When cmdline gave nothing, the program path becomes the only argument.
  std::vector<std::string> copies = argv;
  if (copies.empty()) copies.push_back(executable.string());
  std::vector<char*> pointers;
  for (auto& arg : copies) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  tandor::updater::restart_installed(executable, pointers.data());
  // Any return from restart_installed means the new start did not happen, and the message takes
  // its reason from errno.
  throw CommandError("cannot restart " + executable.string() + ": " + std::strerror(errno));
}

ProcessControl current_process(std::function<void(int status)> quit) {
  ProcessControl process;
  std::error_code error;
  // On failure the error code is filled and executable stays empty; nothing is thrown here.
  process.executable = std::filesystem::read_symlink("/proc/self/exe", error);
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(cmdline)),
                        std::istreambuf_iterator<char>());
  size_t start = 0;
  while (start < raw.size()) {
    // cmdline separates arguments with NUL bytes, so "app\0-v\0" yields "app" and "-v". A last
    // piece without a trailing NUL is still kept, through the npos branch.
    const size_t end = raw.find('\0', start);
    process.argv.push_back(raw.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  process.quit = std::move(quit);
  return process;
}

}  // namespace tandor::desktop
