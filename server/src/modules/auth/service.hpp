// Registration, e-mail verification, password recovery and sign-in of
// organisation users. Every refusal is an ApiError with a sentence for the user.
#pragma once

#include <string>

#include "auth/one_time_codes.hpp"
#include "auth/throttle.hpp"
#include "auth/tokens.hpp"
#include "mail/mailer.hpp"
#include "modules/auth/repository.hpp"

namespace tandor::auth {

struct RegisterRequest {
  std::string org_name;
  std::string full_name;
  std::string email;
  std::string password;
};

struct Registered {
  std::string user_id;
  std::string full_name;
  std::string role;
};

// Limits of the sign-in throttle: failures counted over a sliding window.
struct ThrottlePolicy {
  long long failures_per_address = 5;
  long long failures_per_client = 20;
  EpochMs window_ms = 15 * 60 * 1000;
  EpochMs code_resend_interval_ms = 60 * 1000;
};

class AuthService {
 public:
  AuthService(AuthRepository& repo, const Clock& clock, const TokenService& tokens,
              const OneTimeCodes& codes, const Throttle& throttle, Mailer& mailer,
              ThrottlePolicy policy = {})
      : repo_(repo),
        clock_(clock),
        tokens_(tokens),
        codes_(codes),
        throttle_(throttle),
        mailer_(mailer),
        policy_(policy) {}

  Registered register_org(const RegisterRequest& r);
  SignedIn verify_email(const std::string& email, const std::string& code);
  void resend_verification(const std::string& email);
  void request_password_reset(const std::string& email);
  void reset_password(const std::string& email, const std::string& code,
                      const std::string& new_password);
  SignedIn desktop_login(const std::string& email, const std::string& password,
                         const std::string& client_address);

 private:
  // Refuses a second code for the same address within the resend interval.
  void guard_code_request(const std::string& key);
  void send_code(const UserAccount& u, CodePurpose purpose);
  UserAccount require_code(const std::string& email, const std::string& code, CodePurpose p);
  SignedIn sign_in(const UserAccount& u) const;

  AuthRepository& repo_;
  const Clock& clock_;
  const TokenService& tokens_;
  const OneTimeCodes& codes_;
  const Throttle& throttle_;
  Mailer& mailer_;
  ThrottlePolicy policy_;
};

}  // namespace tandor::auth
