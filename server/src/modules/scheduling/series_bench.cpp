/*
 * Benchmarks occurrence generation against a plain bulk INSERT of the same rows. It creates an
 * organisation, an owner and options.series weekly series, runs one warm-up top_up_all, and reads
 * the generated shifts back as column vectors. Then, for options.rounds rounds, it times the raw
 * INSERT and a fresh top-up, clearing shifts after each step and keeping the fastest time of each.
 * Last, it enqueues one generation job per series, times a single run_due, and prints rates and
 * ratios against the raw INSERT.
 */
#include "modules/scheduling/series_bench.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "jobs/job_queue.hpp"
#include "jobs/job_runner.hpp"
#include "modules/scheduling/series_generation.hpp"
#include "modules/scheduling/series_jobs.hpp"
#include "modules/scheduling/series_store.hpp"
#include "time/recurrence.hpp"
#include "time/zoned.hpp"
#include "util/ids.hpp"

namespace tandor::scheduling {

namespace {

// BYDAY codes indexed by i % 7, so consecutive series fall on successive weekdays.
constexpr const char* kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// Measures elapsed seconds on the steady clock, which wall-clock adjustments cannot move.
double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The generated rows, read back so the raw INSERT writes the same values.
struct Rows {
  // Parallel columns: entry k of every vector is one row, the shape a bulk bind takes.
  std::vector<std::string> series_id, status, notes;
  std::vector<long long> occurrence, start, end;
  std::vector<int> brk, min_staff;
  size_t size() const { return series_id.size(); }
};

Rows read_rows(Database& db, const std::string& org) {
  Rows r;
  db.with_session([&](soci::session& sql) {
    soci::rowset<soci::row> rows =
        (sql.prepare << "SELECT series_id, occurrence_start, start_at, end_at, status, notes, "
                        "break_minutes, min_staff FROM shifts WHERE org_id = :org ORDER BY series_id, "
                        "occurrence_start",
         soci::use(org));
    for (const auto& row : rows) {
      // Drivers may report an integer column as int, long long or another type; any other type is
      // read as double and truncated.
      auto integer = [&](size_t i) -> long long {
        switch (row.get_properties(i).get_data_type()) {
          case soci::dt_integer: return row.get<int>(i);
          case soci::dt_long_long: return row.get<long long>(i);
          default: return static_cast<long long>(row.get<double>(i));
        }
      };
      r.series_id.push_back(row.get<std::string>(0));
      r.occurrence.push_back(integer(1));
      r.start.push_back(integer(2));
      r.end.push_back(integer(3));
      r.status.push_back(row.get<std::string>(4));
      r.notes.push_back(row.get<std::string>(5));
      r.brk.push_back(static_cast<int>(integer(6)));
      r.min_staff.push_back(static_cast<int>(integer(7)));
    }
  });
  return r;
}

// One transaction, one prepared INSERT run over bound vectors: the plainest
// fast way to put these rows into this database through the same driver.
void raw_insert(Database& db, std::string org, std::string user, Rows& r, EpochMs now) {
  const size_t n = r.size();
  // Each row gets a new id. Org and user are repeated per row because bulk binding takes one
  // vector per placeholder.
  std::vector<std::string> ids(n), orgs(n, org), users(n, user);
  for (auto& id : ids) id = new_uuid();
  std::vector<long long> created(n, now);
  db.in_transaction([&](soci::session& sql) {
    // With vectors bound, this one statement inserts all n rows. `created` is bound twice, for
    // created_at and updated_at, and the three flags are literal zeros.
    sql << "INSERT INTO shifts (id, org_id, series_id, occurrence_start, start_at, end_at, status, "
           "notes, break_minutes, min_staff, open_for_pickup, payroll_approved, billing_approved, "
           "created_by, created_at, updated_at) VALUES (:id, :org, :series, :occ, :start, :end, "
           ":status, :notes, :brk, :min_staff, 0, 0, 0, :by, :created, :updated)",
        soci::use(ids), soci::use(orgs), soci::use(r.series_id), soci::use(r.occurrence),
        soci::use(r.start), soci::use(r.end), soci::use(r.status), soci::use(r.notes),
        soci::use(r.brk), soci::use(r.min_staff), soci::use(users), soci::use(created),
        soci::use(created);
  });
}

// Deletes the organisation's shifts and sets each series' generated_until back to 0 in one
// transaction, so every timed step starts from the same empty state.
void reset(Database& db, const std::string& org) {
  db.in_transaction([&](soci::session& sql) {
    sql << "DELETE FROM shifts WHERE org_id = :org", soci::use(org);
    sql << "UPDATE series SET generated_until = 0 WHERE org_id = :org", soci::use(org);
  });
}

}  // namespace

void run_series_bench(Database& db, const SeriesBenchOptions& options) {
  SystemClock clock;
  const EpochMs now = clock.now_ms();
  const std::string org = new_uuid(), user = new_uuid();
  const auto today = instant_to_wall("UTC", now).day;
  db.in_transaction([&](soci::session& sql) {
    long long t = now;
    const std::string email = "bench-" + org + "@example.com";
    sql << "INSERT INTO organisations (id, name, timezone, clients_enabled, active, created_at) "
           "VALUES (:id, 'Series bench', 'UTC', 1, 1, :t)",
        soci::use(org), soci::use(t);
    // The email is bound twice, as email and as email_key.
    sql << "INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, active, "
           "email_verified, tokens_valid_after, created_at) VALUES (:id, :org, :email, :key, "
           "'Bench Owner', '-', 'owner', 1, 1, 0, :t)",
        soci::use(user), soci::use(org), soci::use(email), soci::use(email), soci::use(t);
    for (int i = 0; i < options.series; ++i) {
      SeriesRow s;
      s.id = new_uuid();
      s.org_id = org;
      s.notes = "Weekly visit";
      s.break_minutes = 30;
      s.publish = true;
      // For example, i = 8 gives BYDAY=TU, a start of (7 + 8) * 60 = 900 and an end of (15 + 8) *
      // 60 = 1380. The end is always 480 after the start.
      s.rrule = std::string("FREQ=WEEKLY;BYDAY=") + kDays[i % 7];
      s.anchor_date = format_local_date(first_day(parse_rrule(s.rrule), today));
      s.start_time = format_time_of_day((7 + i % 10) * 60);
      s.end_time = format_time_of_day((15 + i % 10) * 60);
      s.created_by = user;
      s.created_at = s.updated_at = now;
      insert_series(sql, s, {});
    }
  });

  const EpochMs horizon = now + kGenerationWindowMs;
  // Warm-up run; its rows are what the raw INSERT writes.
  const long long total = top_up_all(db, clock, horizon);
  Rows rows = read_rows(db, org);
  // Cleared so the first timed step starts with no shifts.
  reset(db, org);

  double best_raw = 1e9, best_gen = 1e9;
  for (int round = 0; round < options.rounds; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    raw_insert(db, org, user, rows, now);
    best_raw = std::min(best_raw, seconds_since(t0));
    reset(db, org);
    t0 = std::chrono::steady_clock::now();
    top_up_all(db, clock, horizon);
    best_gen = std::min(best_gen, seconds_since(t0));
    reset(db, org);
  }

  // The path a new series takes: one generation job per series, run by the
  // runner (claim, generate, record the outcome and the notice).
  jobs::JobQueue queue(db, clock);
  db.in_transaction([&](soci::session& sql) {
    // Series ids are collected into a vector before enqueuing, so the rowset is read to the end
    // before enqueue_in uses the same session.
    soci::rowset<std::string> ids = (sql.prepare << "SELECT id FROM series WHERE org_id = :org", soci::use(org));
    std::vector<std::string> all(ids.begin(), ids.end());
    for (const auto& id : all) queue.enqueue_in(sql, org, kGenerateKind, generation_payload(id), user);
  });
  // The runner gets default options, and register_series_jobs gives it the handler for generation
  // jobs. run_due is timed once as a whole.
  jobs::JobRunner runner(db, clock, {});
  register_series_jobs(runner, db, clock);
  auto t0 = std::chrono::steady_clock::now();
  runner.run_due();
  const double jobs_seconds = seconds_since(t0);

  std::printf("%d weekly series, %lld occurrences over 90 days (best of %d)\n", options.series, total,
              options.rounds);
  std::printf("  raw bulk INSERT          %8.3f s  %9.0f rows/s\n", best_raw, total / best_raw);
  std::printf("  generation (top-up)      %8.3f s  %9.0f occurrences/s  ratio %.2fx (goal <= 2x)\n",
              best_gen, total / best_gen, best_gen / best_raw);
  std::printf("  one job per series       %8.3f s  %9.0f occurrences/s  ratio %.2fx\n", jobs_seconds,
              total / jobs_seconds, jobs_seconds / best_raw);
}

}  // namespace tandor::scheduling
