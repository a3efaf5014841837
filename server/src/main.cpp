// tandor-server: the composition root. Reads the settings, opens the database,
// applies migrations, wires the modules to the router and serves HTTP.
//   tandor-server [serve]                        run the service (default)
//   tandor-server migrate                        apply migrations and exit
//   tandor-server admin create --email --name    add a platform administrator;
//                                                the password is read from stdin
//   tandor-server seed-demo [--scale N]          add a demo organisation and print
//                                                its owner's sign-in
#include <spdlog/spdlog.h>
#include <sodium.h>
#include <termios.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <memory>

#include "auth/access_control.hpp"
#include "auth/one_time_codes.hpp"
#include "auth/request_authenticator.hpp"
#include "auth/route_authorizer.hpp"
#include "auth/server_secrets.hpp"
#include "auth/throttle.hpp"
#include "auth/tokens.hpp"
#include "config/data_dir.hpp"
#include "config/settings.hpp"
#include "db/database.hpp"
#include "db/migrations.hpp"
#include "geocode/geocoder.hpp"
#include "http/dispatcher.hpp"
#include "http/open_file_limit.hpp"
#include "http/server.hpp"
#include "http/static_files.hpp"
#include "jobs/job_queue.hpp"
#include "jobs/job_runner.hpp"
#include "mail/mailer.hpp"
#include "modules/admin/routes.hpp"
#include "modules/attendance/attendance_scan.hpp"
#include "modules/attendance/routes.hpp"
#include "modules/attendance/scan_test_route.hpp"
#include "modules/auth/routes.hpp"
#include "modules/catalog/routes.hpp"
#include "modules/clients/routes.hpp"
#include "modules/demo/seed_demo.hpp"
#include "modules/frame/routes.hpp"
#include "modules/geocode/routes.hpp"
#include "modules/locations/routes.hpp"
#include "modules/permissions/routes.hpp"
#include "modules/reporting/routes.hpp"
#include "modules/requests/routes.hpp"
#include "modules/scheduling/routes.hpp"
#include "modules/scheduling/series_bench.hpp"
#include "modules/scheduling/series_jobs.hpp"
#include "modules/settings/routes.hpp"
#include "modules/staff/routes.hpp"
#include "modules/staff_app/routes.hpp"
#include "modules/team/routes.hpp"
#include "modules/testing/routes.hpp"

namespace {

using namespace tandor;

// Every command opens the database through here, so migrations run before any other query. pool is
// the number of sessions.
std::unique_ptr<Database> open_database(const Settings& s, size_t pool) {
  auto db = std::make_unique<Database>(s.database_url(), pool);
  const int applied = run_migrations(*db, embedded_migrations());
  spdlog::info("database: {} ({} migration(s) applied)", db->description(), applied);
  return db;
}

// An empty SMTP URL selects the file outbox in the data directory. Otherwise the four values are
// passed in SmtpSettings field order: url, user, password, from.
std::unique_ptr<Mailer> make_mailer(const Settings& s, const Clock& clock) {
  if (s.smtp_url.empty()) return make_outbox_mailer(s.mail_dir(), s.mail_from, clock);
  return make_smtp_mailer({s.smtp_url, s.smtp_user, s.smtp_password, s.mail_from}, clock);
}

// Builds every service over one Database and one Clock, registers the routes, then blocks in
// server.run(). Locals are declared in dependency order, so they are destroyed in reverse once
// serving ends; for example, the mailer outlives the auth_service that refers to it.
int serve(const Settings& s) {
  SystemClock system_clock;
  AdjustableClock test_clock;
  // When the test clock is on, every component below gets the AdjustableClock, so moving it moves
  // time for all of them at once.
  const Clock& clock = s.test_clock ? static_cast<const Clock&>(test_clock) : system_clock;
  if (s.test_clock) spdlog::warn("test clock enabled: POST /api/test/clock can move time");

  // Sessions beyond the workers' for the job runner's and the attendance
  // scan's threads.
  auto db = open_database(s, s.workers + 3);
  // token_days is turned into seconds; 30 days gives 2,592,000.
  TokenService tokens(load_or_create_secret(*db, clock, "token_signing_key"), clock,
                      s.token_days * 24 * 3600);
  OneTimeCodes codes(*db, clock, load_or_create_secret(*db, clock, "code_hash_key"));
  Throttle throttle(*db, clock);
  // The argument is 24 hours in milliseconds: 86,400,000.
  throttle.prune(24LL * 3600 * 1000);
  AccessControl access(*db, clock);
  auto mailer = make_mailer(s, clock);
  auto geocoder = make_geocoder(s);

  auth::AuthRepository auth_repo(*db);
  auth::AuthService auth_service(auth_repo, clock, tokens, codes, throttle, *mailer);
  frame::FrameRepository frame_repo(*db);
  admin::AdminService admin_service(*db, clock, tokens, throttle);
  team::TeamRepository team_repo(*db);
  jobs::JobQueue job_queue(*db, clock);
  // The lease is given in milliseconds, so job_lease_seconds = 60 becomes 60,000.
  jobs::JobRunner job_runner(*db, clock,
                             {s.job_lease_seconds * 1000, static_cast<int>(s.job_poll_ms), 5});
  scheduling::register_series_jobs(job_runner, *db, clock);

  // The router starts from the embedded access table, and each register_routes call below adds its
  // module's handlers to it.
  Router router(RouteAccessTable::embedded());
  auth::register_routes(router, auth_service);
  permissions::register_routes(router, access);
  frame::register_routes(router, frame_repo, access, {s.min_desktop_version});
  admin::register_routes(router, admin_service);
  team::register_routes(router, team_repo, access, clock);
  staff::register_routes(router, *db, access, clock);
  staff_app::register_routes(router, *db, tokens, throttle, clock);
  catalog::register_routes(router, *db, access, clock);
  clients::register_routes(router, *db, access, clock);
  locations::register_routes(router, *db, access, clock);
  geocode::register_routes(router, *geocoder);
  settings::register_routes(router, *db, access, clock);
  scheduling::register_routes(router, {*db, access, clock, job_queue});
  attendance::register_routes(router, *db, clock);
  requests::register_routes(router, *db, clock);
  reporting::register_routes(router, *db, clock);
  // The scanner is built even when jobs are off, because the test route needs it and its
  // constructor creates the lease row. Its thread starts only further down.
  attendance::AttendanceScanner attendance_scan(*db, clock, {});
  // The test routes are registered only with the test clock, so a normal server has no way to move
  // time or force a scan.
  if (s.test_clock) {
    testing::register_routes(router, test_clock);
    attendance::register_scan_test_route(router, attendance_scan);
  }

  RequestAuthenticator authenticator(*db, tokens);
  RouteAuthorizer authorizer(access);
  Dispatcher dispatcher(router, authenticator, authorizer, CorsPolicy(s.allowed_origins()),
                        make_static_file_handler());

  HttpOptions http;
  http.host = s.host();
  http.port = s.port();
  http.body_limit = s.body_limit;
  http.read_timeout = std::chrono::seconds(s.read_timeout_seconds);
  http.worker_threads = s.workers;
  http.max_connections = fit_connection_cap(s.max_connections, s.workers + 2);
  http.max_connections_per_client = s.max_connections_per_client;
  http.allowed_hosts = s.allowed_host_names();
  HttpServer server(http, dispatcher);
  const auto ep = server.listen();
  const auto host = ep.address().is_v6() ? "[" + ep.address().to_string() + "]"
                                         : ep.address().to_string();
  spdlog::info("mail: {}", mailer->describe());
  spdlog::info("address search: {}", geocoder->describe());
  if (s.run_jobs) {
    // The waker lets a newly queued job wake the runner at once instead of waiting for its next
    // poll. It captures job_runner by reference and is cleared again once the server stops.
    job_queue.set_waker([&job_runner] { job_runner.wake(); });
    job_runner.start();
    // Under the test clock, tests run the scan's passes themselves (POST
    // /api/test/attendance-scan), so no pass lands between a test's
    // before-and-after reads of the database.
    if (!s.test_clock) attendance_scan.start();
  } else {
    spdlog::info("jobs: not run on this instance (--run-jobs false)");
  }
  spdlog::info("Tandor Scheduling server listening on http://{}:{}", host, ep.port());
  server.run();
  // After run returns, the waker is cleared first and then both threads are stopped. stop on a
  // scanner that never started does nothing, because its thread is not joinable.
  job_queue.set_waker(nullptr);
  attendance_scan.stop();
  job_runner.stop();
  spdlog::info("server stopped");
  return 0;
}

std::string read_password_from_stdin() {
  // On a terminal the prompt goes to stderr and echo is turned off; piped input is read as it is.
  const bool tty = isatty(STDIN_FILENO);
  termios old{};
  if (tty) {
    std::cerr << "Password: " << std::flush;
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    // Only ECHO is cleared. Canonical mode stays on, so getline still ends at Enter.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  std::getline(std::cin, line);
  if (tty) {
    // The saved settings are restored, and a newline is printed because the Enter that was typed
    // was not echoed.
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << "\n";
  }
  // Strips the CR left by a line that ends in CRLF, so "secret\r" becomes "secret".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int create_admin(const Settings& s, const std::string& email, const std::string& name) {
  SystemClock clock;
  // One session is enough for this single transaction.
  auto db = open_database(s, 1);
  TokenService tokens(load_or_create_secret(*db, clock, "token_signing_key"), clock, 3600);
  Throttle throttle(*db, clock);
  admin::AdminService service(*db, clock, tokens, throttle);
  const auto password = read_password_from_stdin();
  // create reports a taken address or refused input by throwing; that message is printed here and
  // the exit code is 1.
  try {
    const auto id = service.create(email, name, password);
    std::cout << "Created administrator " << id << " <" << email << ">\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "Could not create the administrator: " << e.what() << "\n";
    return 1;
  }
}

int seed_demo_command(const Settings& s, const demo::DemoOptions& options) {
  SystemClock clock;
  auto db = open_database(s, 2);
  const auto login = demo::seed_demo(*db, clock, options);
  std::cout << "Demo organisation " << login.org_id << " is ready.\n"
            << "Sign in as " << login.email << " with the password " << login.password << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Everything this process creates (database, WAL, mail) is its owner's alone.
  ::umask(077);
  // sodium_init has to succeed before any libsodium call, such as the secrets and password hashing
  // used below.
  if (sodium_init() < 0) {
    std::cerr << "libsodium could not start\n";
    return 1;
  }
  CLI::App app{"Tandor Scheduling service"};
  // With fallthrough, options given after a subcommand name are still matched against the
  // top-level settings, so "serve --port 8080" works.
  app.fallthrough();
  Settings settings;
  add_settings_options(app, settings);
  // "serve" is registered only so that it parses. Naming it and naming nothing both reach serve()
  // at the end.
  auto* serve_cmd = app.add_subcommand("serve", "Run the service (the default)");
  auto* migrate_cmd = app.add_subcommand("migrate", "Apply database migrations and exit");
  auto* admin_cmd = app.add_subcommand("admin", "Manage platform administrators");
  // "admin" on its own is a parse error; it must be followed by exactly one subcommand.
  admin_cmd->require_subcommand(1);
  auto* create_cmd = admin_cmd->add_subcommand("create", "Add an administrator (password on stdin)");
  std::string admin_email, admin_name;
  create_cmd->add_option("--email", admin_email, "The administrator's email")->required();
  create_cmd->add_option("--name", admin_name, "The administrator's full name")->required();
  auto* seed_cmd = app.add_subcommand("seed-demo", "Add a demo organisation and print its sign-in");
  demo::DemoOptions demo_options;
  seed_cmd->add_option("--scale", demo_options.scale, "Multiply the demo's size (1: 40 staff)")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  // Hidden: bench/series_generation.sh runs it against a throwaway database.
  auto* bench_series_cmd = app.add_subcommand("bench-series", "Benchmark series generation")->group("");
  scheduling::SeriesBenchOptions bench_series_options;
  bench_series_cmd->add_option("--series", bench_series_options.series, "Weekly series to generate")
      ->check(CLI::Range(1, 100000));
  // Zero or one top-level subcommand; zero means serve.
  app.require_subcommand(0, 1);
  // Returns from main with CLI11's exit code on a parse error or on --help.
  CLI11_PARSE(app, argc, argv);
  (void)serve_cmd;

  try {
    // Settings are resolved before the log level and the data directory use them.
    settings.resolve();
    spdlog::set_level(spdlog::level::from_str(settings.log_level));
    // The data directory is secured before any command opens the database inside it.
    secure_data_dir(settings);
    if (*migrate_cmd) {
      // Opening the database runs the migrations, which is all that migrate does.
      open_database(settings, 1);
      return 0;
    }
    if (*create_cmd) return create_admin(settings, admin_email, admin_name);
    if (*seed_cmd) return seed_demo_command(settings, demo_options);
    if (*bench_series_cmd) {
      scheduling::run_series_bench(*open_database(settings, 2), bench_series_options);
      return 0;
    }
    return serve(settings);
  } catch (const std::exception& e) {
    // Any exception from setup or from a command is logged and ends the process with 1.
    spdlog::critical("{}", e.what());
    return 1;
  }
}
