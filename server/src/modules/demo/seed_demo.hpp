// tandor-server seed-demo: a believable demo organisation.
#pragma once

#include <string>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::demo {

struct DemoOptions {
  int scale = 1;  // 1: 40 staff and 10 clients; n: n times as many of both
};

struct DemoLogin {
  std::string org_id;
  std::string email;
  std::string password;
};

// Creates a new organisation with its owner and records, in one transaction;
// never touches other organisations. The owner's address is
// demo-owner-<8 hex digits>@example.com, already verified; the password is 16
// random characters. Staff, clients and rates are the same on every run; the
// schedule covers last week, this week and next week (schedule_plan.hpp),
// with people at work, running late and missed shifts around now
// (attendance_plan.hpp) and staff requests in every state (requests_plan.hpp).
DemoLogin seed_demo(Database& db, const Clock& clock, const DemoOptions& options);

}  // namespace tandor::demo
