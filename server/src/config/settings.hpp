// Every setting of tandor-server. Each is a flag with a TANDOR_* environment
// equivalent (the flag wins); the README lists them all.
#pragma once

#include <CLI/CLI.hpp>

#include <set>
#include <string>
#include <vector>

namespace tandor {

// The origin of the desktop host's page (its custom URI scheme); always allowed.
inline constexpr const char* kDesktopOrigin = "tandor://localhost";

struct Settings {
  std::string listen = "127.0.0.1:8080";
  std::string data_dir;  // default: $XDG_DATA_HOME/tandor or ~/.local/share/tandor
  std::string database;  // default: sqlite file tandor.db in the data directory
  std::string smtp_url;  // empty: write mail to <data_dir>/mail/
  std::string smtp_user;
  std::string smtp_password;  // environment only, so it never shows in a process list
  std::string mail_from = "Tandor Scheduling <no-reply@localhost>";
  std::string cors_origins;  // comma-separated, in addition to the desktop origin
  unsigned workers = 0;      // 0: twice the number of cores, at least 4
  long long token_days = 30;
  std::string min_desktop_version;
  size_t body_limit = 1 << 20;
  long long read_timeout_seconds = 30;
  // Connections open at once, in total and per client address (TCP peer).
  size_t max_connections = 1024;
  size_t max_connections_per_client = 64;
  std::string allowed_hosts;  // comma-separated Host names served besides localhost
  // Empty: the offline city search. Otherwise the base URL of a
  // Nominatim-compatible service, e.g. https://nominatim.example.org
  std::string geocoder_url;
  bool test_clock = false;
  // Background jobs: whether this instance runs them, how long a claimed job
  // is held before another instance may take it over, and how often the
  // runner looks for due jobs when nothing wakes it.
  bool run_jobs = true;
  long long job_lease_seconds = 60;
  long long job_poll_ms = 1000;
  std::string log_level = "info";

  // Fills the defaults that depend on the environment; call after parsing.
  void resolve();
  std::string database_url() const;
  std::string mail_dir() const;
  std::set<std::string> allowed_origins() const;
  std::vector<std::string> allowed_host_names() const;
  std::string host() const;
  unsigned short port() const;
};

// Registers the flags (and their environment names) on a CLI11 app.
void add_settings_options(CLI::App& app, Settings& s);

}  // namespace tandor
