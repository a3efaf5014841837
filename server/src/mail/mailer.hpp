// Outgoing e-mail. Two ways out: SMTP through libcurl when an SMTP URL is set,
// otherwise a file outbox in the data directory (the embedded default).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "time/clock.hpp"

namespace tandor {

struct MailMessage {
  std::string to;
  std::string subject;
  std::string text;  // plain text body
};

class MailError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Mailer {
 public:
  virtual ~Mailer() = default;
  // Throws MailError when the message could not be handed over.
  virtual void send(const MailMessage& message) = 0;
  // Where mail goes, for the start-up line (never holds a password).
  virtual std::string describe() const = 0;
};

// The RFC 5322 text of a message, with CRLF line ends: bare CR and bare LF in
// the body become CRLF too. Not dot-stuffed (the SMTP transport does that).
std::string render_message(const MailMessage& m, const std::string& from, EpochMs now);

struct SmtpSettings {
  std::string url;  // smtp://host:port or smtps://host:port
  std::string user;
  std::string password;
  std::string from;
};

std::unique_ptr<Mailer> make_outbox_mailer(std::string directory, std::string from,
                                           const Clock& clock);
std::unique_ptr<Mailer> make_smtp_mailer(SmtpSettings settings, const Clock& clock);

}  // namespace tandor
