// Signed self-updates. The manifest at the compiled endpoint names the newest
// version and, per platform, an archive URL and its minisign signature. Nothing
// downloaded is unpacked or run before its signature verifies with the compiled
// public key. Calls block (network and disk): run them on worker threads; they
// share no state, so several may run at once. README.md beside this header
// describes the manifest and how to sign a release.
//
// Addresses must be https (certificates checked); plain http is accepted only
// for loopback hosts, which is how tests and local release servers are reached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace tandor::updater {

class UpdateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct UpdaterSettings {
  std::string endpoint;    // URL of the manifest (latest.json)
  std::string public_key;  // minisign public key: base64 of the two-line key file, or the key line
  std::string current_version;  // "1.1.6"
  std::string platform = "linux-x86_64";
  std::filesystem::path install_dir;  // the directory the running program was installed into
};

// An offered update (the manifest's entry for this platform).
struct UpdateInfo {
  std::string version;
  std::string current_version;
  std::string date;       // the manifest's pub_date, may be empty
  std::string body;       // release notes, may be empty
  std::string url;        // archive address
  std::string signature;  // base64 of the .minisig file's text
  nlohmann::json raw_manifest;
};

// Progress of a download: Started (total length, 0 when unknown), Progress
// (chunk length) and Finished, as the page's progress channel receives them.
struct ProgressEvent {
  enum class Kind { started, progress, finished } kind;
  std::uint64_t length = 0;
};
using ProgressSink = std::function<void(const ProgressEvent&)>;

// Reads the manifest; nullopt when it offers nothing newer than current_version
// for this platform. Throws UpdateError with a plain text on network or format
// failures.
std::optional<UpdateInfo> check_for_update(const UpdaterSettings& settings);

// Downloads the archive, verifies its signature, unpacks it beside the
// installed files and renames it into place. Throws UpdateError and leaves the
// installed files untouched on any failure.
// The signature's trusted comment must read "tandor-scheduling <version>" for
// update.version, which binds the archive to the release the manifest names.
// Finished is reported when the download ends, before verification; progress
// may be empty.
void download_and_install(const UpdaterSettings& settings, const UpdateInfo& update,
                          const ProgressSink& progress);

// Verifies a minisign signature (prehashed Ed25519 over BLAKE2b-512, and the
// global signature over the trusted comment). Throws UpdateError on mismatch.
void verify_minisign(const std::string& data, const std::string& signature_text,
                     const std::string& public_key);

// Replaces this process with the installed program (execv); returns only on
// failure, with errno set, and throws nothing. argv (null-terminated, usually
// main's) is passed on unchanged; when null, the program gets only its path.
void restart_installed(const std::filesystem::path& executable, char** argv);

}  // namespace tandor::updater
