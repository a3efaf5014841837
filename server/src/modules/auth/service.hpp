// Registration, e-mail verification, password recovery, sign-in and sign-out of
// organisation users. Every refusal is an ApiError with a sentence for the user.
// Every open operation first passes its rate limits (auth/rate_limits.hpp),
// which are cheap, and only then hashes a password or sends a mail.
#pragma once

#include <optional>
#include <string>

#include "auth/one_time_codes.hpp"
#include "auth/rate_limits.hpp"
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

// The limits of sign-in, sign-up and the code endpoints (see RateLimits).
using ThrottlePolicy = RateLimits;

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
        limits_(policy) {}

  // client_address: the peer address, the subject of the per-client limits.
  Registered register_org(const RegisterRequest& r, const std::string& client_address);
  SignedIn verify_email(const std::string& email, const std::string& code,
                        const std::string& client_address);
  void resend_verification(const std::string& email, const std::string& client_address);
  void request_password_reset(const std::string& email, const std::string& client_address);
  void reset_password(const std::string& email, const std::string& code,
                      const std::string& new_password, const std::string& client_address);
  SignedIn desktop_login(const std::string& email, const std::string& password,
                         const std::string& client_address);
  // Revokes the token (already authenticated for `audience`) until it expires.
  void sign_out(const std::string& token, const char* audience);

 private:
  // Refuses a second code for the same address within a minute.
  void guard_code_request(const std::string& key);
  // Refuses a code mail past its limits: guard_code_request's, and the
  // per-client and overall hourly caps.
  void guard_code_mail(const std::string& key, const std::string& client_address);
  void send_code(const UserAccount& u, CodePurpose purpose);
  // The account whose code this is. Each entry counts against the daily caps
  // of wrong codes (per address, per client) unless it is accepted.
  // before_check runs after the caps and before the code is compared.
  template <class BeforeCheck>
  UserAccount require_code(const std::string& email, const std::string& code, CodePurpose p,
                           const std::string& client_address, BeforeCheck&& before_check);
  SignedIn sign_in(const UserAccount& u) const;

  // Address ownership (address_ownership.cpp).
  // A sign-up for an address an unproven login holds: stores it and mails the
  // code; nullopt when the address is free or truly taken.
  std::optional<Registered> register_over_unproven_login(const NewOrganisation& n);
  // Mails again the code of a waiting sign-up; false when there is none.
  bool resend_registration_code(const UserAccount& holder);
  // Completes the holder's waiting sign-up once its code was entered.
  std::optional<SignedIn> complete_registration(const UserAccount& holder);
  void record_address_proven(const std::string& user_id);

  AuthRepository& repo_;
  const Clock& clock_;
  const TokenService& tokens_;
  const OneTimeCodes& codes_;
  const Throttle& throttle_;
  Mailer& mailer_;
  RateLimits limits_;
};

}  // namespace tandor::auth
