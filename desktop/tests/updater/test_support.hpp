// Helpers shared by the updater tests: temporary folders, file snapshots, and
// real minisign keys, signatures and tar archives made with the system tools.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tandor::updater::testing {

namespace fs = std::filesystem;

// A fresh directory under the system temp folder, removed on destruction.
class temp_dir {
 public:
  temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  ~temp_dir();
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void write_file(const fs::path& path, const std::string& content);
std::string read_file(const fs::path& path);

// Every entry under root: relative path → "dir", "file:<content>" or "link:<target>".
std::map<std::string, std::string> snapshot(const fs::path& root);

// Names directly inside dir.
std::vector<std::string> names_in(const fs::path& dir);

// Runs a program found on PATH; fails the test (throws) when it exits non-zero.
std::string run_tool(const std::string& name, const std::vector<std::string>& arguments);

// A key pair made by `minisign -G -W` in its own folder.
class minisign_key {
 public:
  minisign_key();
  std::string public_key_file() const;    // the two-line text
  std::string public_key_base64() const;  // base64 of that text, as compiled into the host
  // The .minisig text for file, made by `minisign -S` with the trusted comment.
  std::string sign(const fs::path& file, const std::string& trusted_comment) const;
  std::string sign_legacy(const fs::path& file, const std::string& trusted_comment) const;

 private:
  temp_dir dir_;
};

// tar -czf archive -C source <members...> (members default to ".").
void make_tar_gz(const fs::path& archive, const fs::path& source,
                 const std::vector<std::string>& options = {},
                 const std::vector<std::string>& members = {"."});

}  // namespace tandor::updater::testing
