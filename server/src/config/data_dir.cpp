/*
 * Restricts the data directory, the SQLite files and the mail outbox to their owner at start-up.
 * secure_data_dir works out from the settings which of these this run uses. It then passes each
 * one to tighten, which logs only when something actually changed.
 */
#include "config/data_dir.hpp"

#include <spdlog/spdlog.h>

#include <filesystem>

#include "util/private_files.hpp"

namespace tandor {

namespace {

namespace fs = std::filesystem;

void tighten(const fs::path& path) {
  // make_owner_only yields the former mode only when it changed something, so a path that is
  // already private logs nothing.
  if (const auto old_mode = make_owner_only(path)) {
    spdlog::warn("data directory: restricted {} to its owner (was {:04o})", path.string(),
                 *old_mode);
  }
}

void tighten_database_files(const fs::path& db) {
  // Every suffix is tried; which of these files exist depends on SQLite's journal mode.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) tighten(db.string() + suffix);
}

// Outbox messages can number thousands: one line for all of them.
void tighten_outbox(const fs::path& mail_dir) {
  tighten(mail_dir);
  std::error_code ec;
  size_t changed = 0;
  // The error_code overload keeps a missing or unreadable directory from throwing; the loop then
  // sees no entries.
  for (const auto& entry : fs::directory_iterator(mail_dir, ec)) {
    const auto name = entry.path().filename().string();
    if (!name.ends_with(".eml") && !name.ends_with(".eml.tmp")) continue;
    if (make_owner_only(entry.path())) ++changed;
  }
  if (changed > 0) {
    spdlog::warn("data directory: restricted {} outbox message(s) in {} to their owner", changed,
                 mail_dir.string());
  }
}

}  // namespace

void secure_data_dir(const Settings& s) {
  const auto url = s.database_url();
  // Only URLs beginning with "sqlite:" have files to tighten; substr(7) strips that
  // seven-character prefix to leave the path.
  const bool sqlite = url.starts_with("sqlite:");
  const bool outbox = s.smtp_url.empty();
  // The data directory is in use when no database is given, because the default SQLite file lives
  // there, or when no SMTP URL is set, because mail then goes to the outbox.
  const bool uses_data_dir = s.database.empty() || outbox;

  if (uses_data_dir) {
    create_private_directories(s.data_dir);
    tighten(s.data_dir);
  }
  if (sqlite) tighten_database_files(url.substr(7));
  // Old messages stay readable secrets even after a switch to SMTP.
  if (uses_data_dir && fs::is_directory(s.mail_dir())) tighten_outbox(s.mail_dir());
}

}  // namespace tandor
