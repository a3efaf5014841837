// Runs a helper program directly (posix_spawn, no shell, so no argument is ever
// interpreted) and collects what it prints. posix_spawn rather than fork keeps
// this safe in the host's multi-threaded process.
#pragma once

#include <string>
#include <vector>

namespace tandor::updater {

struct process_result {
  int exit_code = -1;  // -1 when the program was killed by a signal
  std::string output;  // standard output
  std::string errors;  // standard error
};

// program is an absolute path; arguments exclude argv[0]. The child gets
// stdin_fd (or /dev/null when -1) as its standard input, a fixed environment
// (LC_ALL=C, PATH=/usr/bin:/bin) and no descriptors of this process beyond
// its standard three.
// Output beyond max_output bytes is an error. Throws UpdateError when the
// program cannot be started.
process_result run_process(const std::string& program, const std::vector<std::string>& arguments,
                           int stdin_fd, std::size_t max_output);

}  // namespace tandor::updater
