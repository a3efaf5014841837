// The downloaded archive lives in a file that has no name: created beside the
// installed tree (where the unpacked copy must fit anyway) and unlinked at
// once, so nothing is left behind whatever happens to the process.
#pragma once

#include <filesystem>
#include <string_view>

namespace tandor::updater {

class download_file {
 public:
  explicit download_file(const std::filesystem::path& beside);
  download_file(const download_file&) = delete;
  download_file& operator=(const download_file&) = delete;
  ~download_file();

  void write(std::string_view bytes);  // throws UpdateError
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace tandor::updater
