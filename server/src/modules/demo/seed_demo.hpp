// tandor-server seed-demo: a believable demo organisation.
#pragma once

#include <string>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::demo {

struct DemoOptions {
  int scale = 1;  // 1: 40 staff; n: n times as many records of every kind
};

struct DemoLogin {
  std::string org_id;
  std::string email;
  std::string password;
};

// Creates a new organisation with its owner and records; never touches others.
DemoLogin seed_demo(Database& db, const Clock& clock, const DemoOptions& options);

}  // namespace tandor::demo
