// Platform administrators: their accounts and sign-in. Administrators are made
// only from the command line (`tandor-server admin create`); none is built in.
#pragma once

#include <string>

#include "auth/throttle.hpp"
#include "auth/tokens.hpp"
#include "db/database.hpp"

namespace tandor::admin {

struct AdminSignedIn {
  std::string token;
  std::string id;
  std::string full_name;
};

class AdminService {
 public:
  AdminService(Database& db, const Clock& clock, const TokenService& tokens,
               const Throttle& throttle)
      : db_(db), clock_(clock), tokens_(tokens), throttle_(throttle) {}

  // Returns the new administrator's id; throws std::runtime_error when the
  // address is taken or the input is unusable.
  std::string create(const std::string& email, const std::string& full_name,
                     const std::string& password);
  AdminSignedIn login(const std::string& email, const std::string& password,
                      const std::string& client_address);

 private:
  Database& db_;
  const Clock& clock_;
  const TokenService& tokens_;
  const Throttle& throttle_;
};

}  // namespace tandor::admin
