#include "db/database.hpp"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>  // declares SQLite's API in sqlite_api

#include <filesystem>
#include <mutex>
#include <regex>
#include <stdexcept>

#include "db/connection_check.hpp"
#include "db/postgres_url.hpp"

namespace tandor {

namespace {

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "postgresql://user:secret@host/db" -> "postgresql://user:***@host/db"
std::string redact_password(const std::string& url) {
  static const std::regex re(R"(^([a-z]+://[^:/@]+:)[^@]*@)");
  return std::regex_replace(url, re, "$1***@");
}

// SQLite's process-wide settings, made before its first connection opens (later
// calls are refused and change nothing). Multi-thread mode drops the mutex
// SQLite otherwise takes around every call on a connection: the pool leases
// each session to one thread at a time, which is all that mode asks. Memory
// statistics would take one process-wide mutex on every allocation of every
// connection; nothing reads them.
void configure_sqlite_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite_api::sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    sqlite_api::sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  });
}

}  // namespace

Database::Database(const std::string& url, size_t pool_size)
    : pool_size_(pool_size), pool_(std::make_unique<soci::connection_pool>(pool_size)) {
  const bool pg = starts_with(url, "postgresql://") || starts_with(url, "postgres://");
  if (!pg && !starts_with(url, "sqlite:")) {
    throw std::invalid_argument(
        "the database URL must start with postgresql:// or sqlite: (for example sqlite:/var/lib/"
        "tandor/tandor.db)");
  }
  dialect_ = pg ? Dialect::postgresql : Dialect::sqlite;
  const std::string path = pg ? std::string() : url.substr(7);
  if (!pg) {
    configure_sqlite_once();
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
  }
  description_ = pg ? redact_password(url) : "sqlite:" + path;

  for (size_t i = 0; i < pool_size; ++i) {
    soci::session& s = pool_->at(i);
    if (pg) {
      s.open(soci::postgresql, postgres_keywords(url));
      s << "SET client_min_messages TO warning";
    } else {
      // Paths with spaces need quoting in SOCI's connect string.
      s.open(soci::sqlite3, "db=\"" + path + "\" timeout=30");
      s << "PRAGMA journal_mode=WAL";
      s << "PRAGMA foreign_keys=ON";
      s << "PRAGMA synchronous=NORMAL";
      s << "PRAGMA busy_timeout=30000";
      // A week of the schedule touches more pages than SQLite's default 2 MB
      // cache per connection holds. Mapping the file lets every connection
      // read the operating system's page cache in place instead of copying
      // pages in with a read call each time.
      s << "PRAGMA mmap_size=1073741824";
      s << "PRAGMA cache_size=-16384";  // KiB: 16 MB per connection
    }
  }
}

Database::~Database() = default;

void Database::give_back(size_t slot) noexcept {
  if (const int problems = close_open_transaction(pool_->at(slot))) open_returned_ += problems;
  pool_->give_back(slot);
}

void Database::begin(soci::session& sql) const {
  sql << (dialect_ == Dialect::sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
}

}  // namespace tandor
