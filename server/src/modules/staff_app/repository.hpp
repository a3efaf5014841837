// SQL of the staff side: accounts by address, their staff memberships and the
// invitations addressed to them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::staff_app {

struct Account {
  std::string id;
  std::string full_name;
  std::string email;
  std::string password_hash;
  bool active = true;
  bool email_verified = false;
};

// An active staff record linked to the account, in an active organisation.
// Until the account's owner proves its address (enters a code mailed to it),
// only records of the organisation that made the account count, and only that
// organisation's invitations are listed or accepted.
struct Membership {
  std::string org_id;
  std::string org_name;
  std::string staff_id;
  std::string staff_name;
};

struct PendingInvite {
  std::string id;
  std::string org_id;
  std::string org_name;
  std::optional<std::string> staff_id;
  std::optional<std::string> staff_name;
  std::string email;
  EpochMs created_at = 0;
};

enum class AcceptResult { accepted, not_found, staff_has_login, already_member, address_unproven };

class StaffAppRepository {
 public:
  explicit StaffAppRepository(Database& db) : db_(db) {}

  std::optional<Account> find_by_email_key(const std::string& key) const;
  // By organisation name, then staff name.
  std::vector<Membership> memberships(const std::string& user_id) const;
  // Pending invitations of active organisations addressed to the account, oldest first.
  std::vector<PendingInvite> pending_invites(const std::string& user_id) const;
  // Links the invitation's staff record to the account and marks it accepted,
  // in one transaction. Someone else's invitation, or one already accepted,
  // is not_found.
  AcceptResult accept(const std::string& user_id, const std::string& invite_id, EpochMs now) const;

 private:
  Database& db_;
};

}  // namespace tandor::staff_app
