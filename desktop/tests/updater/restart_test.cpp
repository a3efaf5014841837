// restart_installed in a forked child, which it must replace with the program
// at the given path, passing the original argv.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support.hpp"
#include "updater.hpp"

namespace tandor::updater {
namespace {

using namespace testing;

// Runs restart_installed(executable, argv) in a child; returns its exit code.
int restart_in_child(const fs::path& executable, std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    restart_installed(executable, argv.data());
    ::_exit(99);  // restart_installed returned: it failed
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RestartTest, ReplacesTheProcessWithTheInstalledProgramAndSameArguments) {
  temp_dir dir;
  const auto program = dir.path() / "Tandor Scheduling/bin/tandor-scheduling";
  const auto out = dir.path() / "out.txt";
  write_file(program, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + out.string() + "'\nexit 7\n");
  fs::permissions(program, fs::perms::owner_all);

  EXPECT_EQ(restart_in_child(program, {"/old/path/tandor-scheduling", "--flag", "two words"}), 7);
  EXPECT_EQ(read_file(out), "--flag|two words|");
}

TEST(RestartTest, ReturnsWhenTheProgramCannotBeStarted) {
  temp_dir dir;
  EXPECT_EQ(restart_in_child(dir.path() / "missing", {"tandor-scheduling"}), 99);
}

}  // namespace
}  // namespace tandor::updater
