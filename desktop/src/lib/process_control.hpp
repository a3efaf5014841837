// How this process ends or starts again: the program file and arguments as
// they were at start (an update may replace the file while we run), and the
// way to end the main loop with an exit status.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tandor::desktop {

struct ProcessControl {
  std::filesystem::path executable;
  std::vector<std::string> argv;
  std::function<void(int status)> quit;  // ends the main loop; run() exits with status

  // Replaces this process with a fresh start of the installed program.
  // Returns only by throwing CommandError when that fails.
  void restart() const;
};

// Reads /proc/self/exe and /proc/self/cmdline.
ProcessControl current_process(std::function<void(int status)> quit);

}  // namespace tandor::desktop
