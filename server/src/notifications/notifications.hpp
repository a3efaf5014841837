// In-app notifications for office users, written inside the caller's
// transaction. The bell reads them.
#pragma once

#include <soci/session.h>

#include <string>

#include "time/clock.hpp"

namespace tandor {

void add_notification(soci::session& sql, const std::string& org_id, const std::string& user_id,
                      const std::string& title, const std::string& body, EpochMs now);

}  // namespace tandor
