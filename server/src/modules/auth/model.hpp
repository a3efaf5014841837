// Account records as the auth module reads and writes them.
#pragma once

#include <string>

namespace tandor::auth {

struct UserAccount {
  std::string id;
  std::string org_id;
  std::string email;
  std::string full_name;
  std::string password_hash;
  std::string role;
  bool active = true;
  bool email_verified = false;
  bool org_active = true;
};

struct NewOrganisation {
  std::string org_id;
  std::string org_name;
  std::string user_id;
  std::string full_name;
  std::string email;
  std::string email_key;
  std::string password_hash;
};

// What a completed sign-in answers.
struct SignedIn {
  std::string token;
  std::string user_id;
  std::string full_name;
  std::string role;
};

// The key accounts are found by: the address trimmed and in lower case.
std::string email_key(const std::string& email);

}  // namespace tandor::auth
