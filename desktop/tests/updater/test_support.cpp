/*
 * Provides the helpers behind the updater tests: temporary directories, whole-file reads and
 * writes, tree snapshots, and wrappers that run the installed minisign and tar tools. run_tool
 * finds a program on PATH and throws on a nonzero exit, and minisign_key and make_tar_gz build on
 * it. Each minisign_key keeps its key pair and last signature inside its own temp_dir, so keys
 * never share files.
 */
#include "test_support.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base64.hpp"
#include "subprocess.hpp"

namespace tandor::updater::testing {

temp_dir::temp_dir() {
  // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the created directory's
  // path.
  std::string pattern = (fs::temp_directory_path() / "tandor-updater-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

temp_dir::~temp_dir() {
  std::error_code ignored;
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

void write_file(const fs::path& path, const std::string& content) {
  // Creates missing parent folders, so a nested path like the restart test's program path can be
  // written in one call.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Names are relative to root, so snapshots of two different roots can be compared directly.
    const auto name = entry.path().lexically_relative(root).string();
    // The symlink test comes first because is_directory follows links, which would record a link
    // to a folder as "dir".
    if (entry.is_symlink()) {
      entries[name] = "link:" + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "dir";
    } else {
      entries[name] = "file:" + read_file(entry.path());
    }
  }
  return entries;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // Sorted because directory_iterator yields entries in no set order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string run_tool(const std::string& name, const std::vector<std::string>& arguments) {
  std::string program;
  // Searches each PATH entry in order for an executable named name, falling back to /usr/bin:/bin
  // when PATH is unset. Empty entries are skipped.
  std::istringstream path(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  for (std::string dir; std::getline(path, dir, ':');) {
    if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) {
      program = fs::path(dir) / name;
      break;
    }
  }
  if (program.empty()) throw std::runtime_error(name + " is not installed (run scripts/setup)");
  const auto result = run_process(program, arguments, -1, 1 << 20);
  if (result.exit_code != 0) {
    // The tool's error output and normal output both go into the message, so a failing tool
    // explains itself in the test log.
    throw std::runtime_error(name + " failed: " + result.errors + result.output);
  }
  return result.output;
}

minisign_key::minisign_key() {
  // -W creates the key without a password, so later signing runs without a prompt.
  run_tool("minisign", {"-G", "-W", "-p", (dir_.path() / "pub").string(), "-s",
                        (dir_.path() / "sec").string()});
}

std::string minisign_key::public_key_file() const { return read_file(dir_.path() / "pub"); }

std::string minisign_key::public_key_base64() const { return encode_base64(public_key_file()); }

std::string minisign_key::sign(const fs::path& file, const std::string& trusted_comment) const {
  // Every signature is written to the same last.minisig and read back at once, so each call
  // overwrites the file left by the call before.
  const auto signature = dir_.path() / "last.minisig";
  run_tool("minisign", {"-S", "-s", (dir_.path() / "sec").string(), "-m", file.string(), "-x",
                        signature.string(), "-t", trusted_comment});
  return read_file(signature);
}

std::string minisign_key::sign_legacy(const fs::path& file,
                                      const std::string& trusted_comment) const {
  const auto signature = dir_.path() / "last.minisig";
  // -l makes the legacy signature over the raw file instead of its hash.
  run_tool("minisign", {"-S", "-l", "-s", (dir_.path() / "sec").string(), "-m", file.string(), "-x",
                        signature.string(), "-t", trusted_comment});
  return read_file(signature);
}

void make_tar_gz(const fs::path& archive, const fs::path& source,
                 const std::vector<std::string>& options, const std::vector<std::string>& members) {
  // -C source makes the members, and the paths stored in the archive, relative to source. The
  // extra options come before the members.
  std::vector<std::string> arguments{"-czf", archive.string(), "-C", source.string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), members.begin(), members.end());
  run_tool("tar", arguments);
}

}  // namespace tandor::updater::testing
