/*
 * Creates one demo organisation in three steps. It plans all records in memory, makes up the
 * owner's login, then writes everything in a single database transaction. Planning runs in a fixed
 * order because each planner reads what the earlier ones built: attendance edits the schedule in
 * place, and requests are planned from the edited schedule. The plain password exists only in the
 * returned DemoLogin; the database gets its hash. Timings use a steady clock, so changes to the
 * wall clock cannot distort the logged durations.
 */
#include "modules/demo/seed_demo.hpp"

#include <sodium.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <stdexcept>

#include "auth/password.hpp"
#include "modules/demo/attendance_plan.hpp"
#include "modules/demo/attendance_write.hpp"
#include "modules/demo/catalogue.hpp"
#include "modules/demo/plan.hpp"
#include "modules/demo/requests_plan.hpp"
#include "modules/demo/requests_write.hpp"
#include "modules/demo/schedule_plan.hpp"
#include "modules/demo/schedule_write.hpp"
#include "modules/demo/write.hpp"
#include "util/ids.hpp"

namespace tandor::demo {

namespace {

// Letters and digits without the look-alikes 0/O, 1/l/I, so the printed
// password can be typed from a screen.
constexpr char kPasswordAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr size_t kPasswordChars = 16;

std::string random_password() {
  // sizeof counts the array's terminating null, so subtracting 1 keeps the null out of the draw;
  // randombytes_uniform then picks each index evenly in [0, n).
  constexpr uint32_t n = sizeof(kPasswordAlphabet) - 1;
  std::string out;
  for (size_t i = 0; i < kPasswordChars; ++i) out.push_back(kPasswordAlphabet[randombytes_uniform(n)]);
  return out;
}

// Returns bytes × 2 lowercase hex digits of fresh randomness; for example, 4 bytes give the 8
// digits used in the demo owner's address.
std::string random_hex(size_t bytes) {
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  // sodium_bin2hex writes two digits per byte plus a terminating null, so the buffer needs one
  // extra character.
  std::string out(bytes * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()),
                 raw.size());
  // Drops that terminating null so the string's length is exactly bytes × 2.
  out.pop_back();
  return out;
}

long long since(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               started)
      .count();
}

}  // namespace

DemoLogin seed_demo(Database& db, const Clock& clock, const DemoOptions& options) {
  // Scales below 1 are rejected before any planning or writing happens, so nothing is stored for
  // them.
  if (options.scale < 1) throw std::invalid_argument("The demo scale must be at least 1.");
  const auto started = std::chrono::steady_clock::now();
  const EpochMs now = clock.now_ms();
  const auto plan = plan_demo(options.scale, now);
  // Not const: plan_attendance edits these shifts before requests are planned and before the
  // schedule is written.
  auto schedule = plan_schedule(plan, options.scale, now);
  plan_attendance(schedule, plan, options.scale, now);
  const auto requests = plan_requests(schedule, plan, options.scale, now);

  DemoLogin login;
  login.org_id = new_uuid();
  login.email = "demo-owner-" + random_hex(4) + "@example.com";
  login.password = random_password();
  // The owner's id is also passed to write_schedule, write_missed_shift_notices and
  // write_requests, which name it as the author of their records.
  const NewOwner owner{new_uuid(), login.email, kOwnerName, hash_password(login.password)};

  // counts is the result of the lambda's last statement, write_requests, returned through
  // in_transaction; only the request counts come from the database step, and the other totals in
  // the log come from the plans.
  const auto counts = db.in_transaction([&](soci::session& sql) {
    // The organisation row goes first; every later write carries its org_id.
    write_organisation(sql, login.org_id, now);
    write_owner(sql, login.org_id, owner, now);
    write_locations(sql, login.org_id, plan.locations, now);
    write_skills(sql, login.org_id, plan.skills, now);
    write_service_types(sql, login.org_id, plan.service_types, now);
    write_staff(sql, login.org_id, plan.staff, now);
    write_clients(sql, login.org_id, plan.clients, now);
    write_billing_rates(sql, login.org_id, plan.billing_rates, now);
    write_schedule(sql, login.org_id, owner.id, schedule, now);
    write_missed_shift_notices(sql, login.org_id, owner.id, plan, schedule);
    spdlog::debug("seed-demo: records written after {} ms", since(started));
    return write_requests(sql, login.org_id, owner.id, owner.full_name, requests);
  });

  const auto ms = since(started);
  spdlog::info(
      "seed-demo: organisation {} with {} staff, {} clients, {} shifts, {} series, {} swaps, {} "
      "claims and {} time-off requests in {} ms",
      login.org_id, plan.staff.size(), plan.clients.size(), schedule.shifts.size(),
      schedule.series.size(), counts.swaps, counts.claims, counts.time_off, ms);
  return login;
}

}  // namespace tandor::demo
