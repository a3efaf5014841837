#include <date/date.h>
#include <fmt/format.h>

#include "mail/mailer.hpp"
#include "util/ids.hpp"

namespace tandor {

namespace {

// Header values are single lines: drop CR and LF so input cannot add headers.
std::string header_value(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

// Every line ending as CRLF, as SMTP requires: CRLF stays, and a bare CR or a
// bare LF becomes CRLF. A lone CR must not reach the relay, where "\r.\r\n"
// could be read as the end of the data. libcurl dot-stuffs what follows each
// CRLF (a line "." goes out as ".."), so the text is not stuffed here.
std::string crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string domain_of(const std::string& address) {
  const auto at = address.rfind('@');
  if (at == std::string::npos) return "localhost";
  auto d = address.substr(at + 1);
  while (!d.empty() && (d.back() == '>' || d.back() == ' ')) d.pop_back();
  return d.empty() ? "localhost" : d;
}

}  // namespace

std::string render_message(const MailMessage& m, const std::string& from, EpochMs now) {
  using namespace std::chrono;
  const sys_seconds t{seconds{now / 1000}};
  return fmt::format(
      "From: {}\r\nTo: {}\r\nSubject: {}\r\nDate: {}\r\nMessage-ID: <{}@{}>\r\n"
      "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
      "Content-Transfer-Encoding: 8bit\r\n\r\n{}\r\n",
      header_value(from), header_value(m.to), header_value(m.subject),
      date::format("%a, %d %b %Y %H:%M:%S +0000", t), new_uuid(), domain_of(from), crlf(m.text));
}

}  // namespace tandor
