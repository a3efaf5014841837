/*
 * Delivers a message over SMTP with libcurl. send renders the full message text once, and libcurl
 * then pulls it through read_body while it runs the SMTP exchange. The envelope sender and
 * recipient are the bare addresses taken from the configured From and the message's To, not the
 * header text. Each send opens and frees its own curl handle, so nothing is kept between messages,
 * and any failure comes out as MailError.
 */
#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <cstring>
#include <regex>

#include "mail/mailer.hpp"

namespace tandor {

namespace {

// Read cursor over the rendered payload; data points at send's local string, which lives until
// curl_easy_perform returns.
struct UploadState {
  const std::string* data;
  size_t offset = 0;
};

// libcurl calls this until it returns 0. Each call copies at most size*count bytes from offset, so
// a 5000-byte payload read into 4096-byte buffers gives 4096, then 904, then 0, which ends the
// upload.
size_t read_body(char* buffer, size_t size, size_t count, void* user) {
  auto* s = static_cast<UploadState*>(user);
  const size_t n = std::min(size * count, s->data->size() - s->offset);
  std::memcpy(buffer, s->data->data() + s->offset, n);
  s->offset += n;
  return n;
}

// The bare address inside "Name <a@b>" or the text itself.
std::string envelope_address(const std::string& s) {
  const auto lt = s.find('<');
  const auto gt = s.find('>', lt);
  if (lt != std::string::npos && gt != std::string::npos) return s.substr(lt + 1, gt - lt - 1);
  return s;
}

class SmtpMailer final : public Mailer {
 public:
  SmtpMailer(SmtpSettings s, const Clock& clock) : s_(std::move(s)), clock_(clock) {}

  void send(const MailMessage& m) override {
    const std::string payload = render_message(m, s_.from, clock_.now_ms());
    // The deleter frees the handle on every exit, the throws below included.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw MailError("could not start an SMTP session");
    UploadState state{&payload};
    curl_slist* rcpt = curl_slist_append(nullptr, envelope_address(m.to).c_str());
    // MAIL FROM takes the address inside angle brackets.
    const std::string from = "<" + envelope_address(s_.from) + ">";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, s_.url.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, read_body);
    curl_easy_setopt(c, CURLOPT_READDATA, &state);
    // With UPLOAD set, the bytes from the read callback become the message data.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
    // Timeouts then work without signals, which matters in a multi-threaded server.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (!s_.user.empty()) {
      curl_easy_setopt(c, CURLOPT_USERNAME, s_.user.c_str());
      curl_easy_setopt(c, CURLOPT_PASSWORD, s_.password.c_str());
      // Credentials only over TLS: STARTTLS is required for smtp:// URLs.
      curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
    const CURLcode rc = curl_easy_perform(c);
    // Freed before the result is checked, so a failed delivery frees it as well.
    curl_slist_free_all(rcpt);
    if (rc != CURLE_OK) throw MailError(std::string("SMTP delivery failed: ") + curl_easy_strerror(rc));
    spdlog::info("mail: handed one message to {}", describe());
  }

  std::string describe() const override {
    static const std::regex creds(R"(//[^@/]*@)");
    return "SMTP " + std::regex_replace(s_.url, creds, "//");
  }

 private:
  SmtpSettings s_;
  const Clock& clock_;
};

}  // namespace

std::unique_ptr<Mailer> make_smtp_mailer(SmtpSettings settings, const Clock& clock) {
  return std::make_unique<SmtpMailer>(std::move(settings), clock);
}

}  // namespace tandor
