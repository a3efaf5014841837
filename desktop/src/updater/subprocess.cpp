/*
 * Starts a helper with posix_spawn and collects its standard output and error through two pipes.
 * The parent closes its write ends after spawning, then a poll loop drains both pipes until each
 * reaches end of file, and waitpid reaps the child. An oversized output is reported only after the
 * child has been reaped.
 */
#include "subprocess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "updater.hpp"

namespace tandor::updater {

namespace {

// Owns one descriptor, closed on destruction or reset; -1 means none. Copying is deleted so none
// is closed twice.
class fd_guard {
 public:
  explicit fd_guard(int fd = -1) : fd_(fd) {}
  fd_guard(const fd_guard&) = delete;
  fd_guard& operator=(const fd_guard&) = delete;
  ~fd_guard() { reset(); }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

struct pipe_pair {
  fd_guard read;
  fd_guard write;
};

void make_pipe(pipe_pair& pair) {
  int fds[2];
  // O_CLOEXEC keeps these ends out of the child except where dup2 places them on 1 and 2.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw UpdateError(std::string("Could not start a helper program: ") + std::strerror(errno));
  }
  pair.read.reset(fds[0]);
  pair.write.reset(fds[1]);
}

struct spawn_actions {
  posix_spawn_file_actions_t actions;
  spawn_actions() { posix_spawn_file_actions_init(&actions); }
  ~spawn_actions() { posix_spawn_file_actions_destroy(&actions); }
};

}  // namespace

process_result run_process(const std::string& program, const std::vector<std::string>& arguments,
                           int stdin_fd, std::size_t max_output) {
  pipe_pair out, err;
  make_pipe(out);
  make_pipe(err);

  // The child keeps only 0-2: the host's sockets and files must not leak into
  // a helper.
  spawn_actions spawn;
  if (stdin_fd >= 0) {
    posix_spawn_file_actions_adddup2(&spawn.actions, stdin_fd, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&spawn.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&spawn.actions, out.write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&spawn.actions, err.write.get(), STDERR_FILENO);
  // The child then holds each pipe only through 1 and 2.
  posix_spawn_file_actions_addclosefrom_np(&spawn.actions, STDERR_FILENO + 1);

  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : argv_text) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::string locale = "LC_ALL=C", path = "PATH=/usr/bin:/bin";
  std::array<char*, 3> environment{locale.data(), path.data(), nullptr};

  pid_t pid = 0;
  if (const int error = posix_spawn(&pid, program.c_str(), &spawn.actions, nullptr, argv.data(),
                                    environment.data());
      error != 0) {
    throw UpdateError("Could not start " + program + ": " + std::strerror(error) + ".");
  }
  // Without this, the read ends would never see end of file and the loop below would wait forever.
  out.write.reset();
  err.write.reset();

  process_result result;
  bool too_much = false;
  std::array<pollfd, 2> watched{pollfd{out.read.get(), POLLIN, 0},
                                pollfd{err.read.get(), POLLIN, 0}};
  std::array<std::string*, 2> sinks{&result.output, &result.errors};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < watched.size(); ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t count = ::read(watched[i].fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      // Zero means the child closed that stream; errors are handled alike. A -1 fd makes poll skip
      // the entry.
      if (count <= 0) {
        watched[i].fd = -1;
        --open_pipes;
        continue;
      }
      // Keep draining past the limit so the child never blocks on a full pipe.
      if (sinks[i]->size() + static_cast<size_t>(count) > max_output) {
        too_much = true;
      } else {
        sinks[i]->append(buffer, static_cast<size_t>(count));
      }
    }
  }

  int status = 0;
  // Retried only on interruption.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Thrown after waitpid, so the child is not left unreaped.
  if (too_much) throw UpdateError(program + " printed more than expected.");
  return result;
}

}  // namespace tandor::updater
