// download_and_install: download (hashing as it arrives), verify, then install.
#include "download_file.hpp"
#include "http_client.hpp"
#include "install.hpp"
#include "minisign.hpp"
#include "release_comment.hpp"
#include "updater.hpp"

namespace tandor::updater {

namespace {

// Far above any real release; stops a hostile server from filling the disk.
constexpr std::uint64_t max_archive_bytes = std::uint64_t{2} << 30;

}  // namespace

void download_and_install(const UpdaterSettings& settings, const UpdateInfo& update,
                          const ProgressSink& progress) {
  // Key, signature and destination are checked before any byte is fetched.
  const auto key = read_public_key(settings.public_key);
  const auto signature = read_signature(update.signature);
  const auto dir = installed_directory(settings.install_dir);

  auto report = [&](ProgressEvent::Kind kind, std::uint64_t length) {
    if (progress) progress(ProgressEvent{kind, length});
  };
  download_file archive(dir);
  blake2b_512 hash;
  http_get(
      update.url, {.max_bytes = max_archive_bytes},
      [&](std::uint64_t length) { report(ProgressEvent::Kind::started, length); },
      [&](std::string_view bytes) {
        archive.write(bytes);
        hash.update(bytes);
        report(ProgressEvent::Kind::progress, bytes.size());
      });
  report(ProgressEvent::Kind::finished, 0);

  const auto comment = verify_digest(hash.finish(), signature, key);
  check_release_comment(comment, update.version);
  install_archive(archive.fd(), dir);
}

}  // namespace tandor::updater
