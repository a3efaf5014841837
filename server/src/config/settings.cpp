/*
 * Declares the command-line options, each of which an environment variable can also set, and
 * derives from them the values the rest of the server reads. resolve must run once after parsing.
 * It reads the SMTP password, settles and absolutises the data directory, picks a worker count and
 * checks the listen address. database_url and mail_dir build on the data_dir that resolve settles.
 */
#include "config/settings.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "util/text.hpp"

namespace tandor {

void add_settings_options(CLI::App& app, Settings& s) {
  // In CLI11, envname lets the variable supply the value when the flag is absent, and
  // capture_default_str shows the built-in default in the help text.
  app.add_option("--listen", s.listen, "Address and port to listen on")
      ->envname("TANDOR_LISTEN")
      ->capture_default_str();
  app.add_option("--data-dir", s.data_dir, "Directory for the SQLite database and the mail outbox")
      ->envname("TANDOR_DATA_DIR");
  app.add_option("--database", s.database,
                 "Database URL: postgresql://user@host:port/db, or sqlite:<path>")
      ->envname("TANDOR_DATABASE");
  app.add_option("--smtp-url", s.smtp_url, "SMTP server, smtp://host:port or smtps://host:port")
      ->envname("TANDOR_SMTP_URL");
  app.add_option("--smtp-user", s.smtp_user, "SMTP user name")->envname("TANDOR_SMTP_USER");
  app.add_option("--mail-from", s.mail_from, "Sender of outgoing mail")
      ->envname("TANDOR_MAIL_FROM")
      ->capture_default_str();
  app.add_option("--cors-origins", s.cors_origins,
                 "Extra browser origins allowed to call the API, comma-separated")
      ->envname("TANDOR_CORS_ORIGINS");
  app.add_option("--workers", s.workers, "Request worker threads (0: automatic)")
      ->envname("TANDOR_WORKERS");
  // Range checks refuse out-of-range values while parsing, before resolve runs.
  app.add_option("--token-days", s.token_days, "Lifetime of sign-in tokens in days")
      ->envname("TANDOR_TOKEN_DAYS")
      ->check(CLI::Range(1, 3650))
      ->capture_default_str();
  app.add_option("--min-desktop-version", s.min_desktop_version,
                 "Oldest desktop version still accepted (empty: none)")
      ->envname("TANDOR_MIN_DESKTOP_VERSION");
  app.add_option("--body-limit", s.body_limit, "Largest request body in bytes")
      ->envname("TANDOR_BODY_LIMIT")
      ->capture_default_str();
  app.add_option("--read-timeout", s.read_timeout_seconds, "Seconds to wait for a request")
      ->envname("TANDOR_READ_TIMEOUT")
      ->check(CLI::Range(1, 3600))
      ->capture_default_str();
  app.add_option("--max-connections", s.max_connections, "Connections open at once, in total")
      ->envname("TANDOR_MAX_CONNECTIONS")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str();
  app.add_option("--max-connections-per-client", s.max_connections_per_client,
                 "Connections open at once from one client address")
      ->envname("TANDOR_MAX_CONNECTIONS_PER_CLIENT")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str();
  app.add_option("--allowed-hosts", s.allowed_hosts,
                 "Host names the server answers to besides localhost and the listen address, "
                 "comma-separated (the public name behind a proxy)")
      ->envname("TANDOR_ALLOWED_HOSTS");
  app.add_option("--geocoder-url", s.geocoder_url,
                 "Nominatim-compatible address search service (empty: offline city search)")
      ->envname("TANDOR_GEOCODER_URL");
  app.add_flag("--test-clock", s.test_clock,
               "Tests only: let POST /api/test/clock move the server's clock forward")
      ->envname("TANDOR_TEST_CLOCK");
  app.add_option("--run-jobs", s.run_jobs,
                 "Run background jobs (series generation, the daily top-up) on this instance")
      ->envname("TANDOR_RUN_JOBS")
      ->capture_default_str();
  app.add_option("--job-lease-seconds", s.job_lease_seconds,
                 "Seconds a claimed job is held before another instance may take it over")
      ->envname("TANDOR_JOB_LEASE_SECONDS")
      ->check(CLI::Range(1, 86400))
      ->capture_default_str();
  app.add_option("--job-poll-ms", s.job_poll_ms, "Milliseconds between looks for due jobs")
      ->envname("TANDOR_JOB_POLL_MS")
      ->check(CLI::Range(10, 600000))
      ->capture_default_str();
  app.add_option("--log-level", s.log_level, "trace, debug, info, warn or error")
      ->envname("TANDOR_LOG_LEVEL")
      ->capture_default_str();
}

void Settings::resolve() {
  // The SMTP password has no option and comes only from the environment; an unset variable leaves
  // the field as it was.
  if (const char* pw = std::getenv("TANDOR_SMTP_PASSWORD")) smtp_password = pw;
  if (data_dir.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Empty variables count as unset. The fallback order is XDG_DATA_HOME, then HOME, then a path
    // relative to the working directory, which the next line makes absolute.
    if (xdg && *xdg) {
      data_dir = std::string(xdg) + "/tandor";
    } else if (home && *home) {
      data_dir = std::string(home) + "/.local/share/tandor";
    } else {
      data_dir = "./tandor-data";
    }
  }
  // Example: "./tandor-data" run from /srv becomes /srv/tandor-data; lexically_normal removes ./
  // and ../ without touching the file system.
  data_dir = std::filesystem::absolute(data_dir).lexically_normal().string();
  // Example: 8 hardware threads give 16 workers. When hardware_concurrency reports 0 (unknown),
  // the floor of 4 applies.
  if (workers == 0) workers = std::max(4u, 2 * std::thread::hardware_concurrency());
  (void)port();  // validates the listen address early
}

std::string Settings::database_url() const {
  // An explicit --database is used exactly as given; otherwise the default SQLite file inside
  // data_dir is used.
  return database.empty() ? "sqlite:" + data_dir + "/tandor.db" : database;
}

std::string Settings::mail_dir() const { return data_dir + "/mail"; }

std::set<std::string> Settings::allowed_origins() const {
  // The desktop origin is always present. Extra entries are trimmed, blanks are dropped and
  // duplicates merge in the set.
  std::set<std::string> out{kDesktopOrigin};
  for (const auto& o : split(cors_origins, ',')) {
    auto t = trim(o);
    if (!t.empty()) out.insert(t);
  }
  return out;
}

std::vector<std::string> Settings::allowed_host_names() const {
  std::vector<std::string> out;
  // Parsed like allowed_origins, but order is kept and duplicates stay.
  for (const auto& h : split(allowed_hosts, ',')) {
    auto t = trim(h);
    if (!t.empty()) out.push_back(std::move(t));
  }
  return out;
}

std::string Settings::host() const {
  // Splitting on the last colon lets an IPv6 literal such as [::1]:8080 give the host [::1], whose
  // brackets are then removed.
  const auto colon = listen.rfind(':');
  auto h = colon == std::string::npos ? listen : listen.substr(0, colon);
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  // An empty host, as in ":8080", means every IPv4 interface.
  return h.empty() ? "0.0.0.0" : h;
}

unsigned short Settings::port() const {
  const auto colon = listen.rfind(':');
  if (colon == std::string::npos) throw std::invalid_argument("--listen must be host:port");
  const auto p = listen.substr(colon + 1);
  char* end = nullptr;
  // Example: "host:80x" leaves end on 'x' and is refused, "host:" fails the empty check, and 65536
  // is out of range.
  const long v = std::strtol(p.c_str(), &end, 10);
  if (p.empty() || *end != '\0' || v < 0 || v > 65535) {
    throw std::invalid_argument("--listen must end in a port number");
  }
  return static_cast<unsigned short>(v);
}

}  // namespace tandor
