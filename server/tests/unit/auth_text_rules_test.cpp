// Pure rules of the account flows: the password policy, names without control
// characters, and the line endings of outgoing mail.
#include <gtest/gtest.h>

#include "auth/password_policy.hpp"
#include "mail/mailer.hpp"
#include "util/text.hpp"

namespace tandor {
namespace {

// password_refusal gives nullopt for an acceptable password, or else the refusal text. Length is
// counted in characters, so seven "é" (14 bytes) are refused and eight pass.
TEST(PasswordPolicy, RefusesShortAndCommonPasswords) {
  struct Case {
    std::string password;
    std::optional<std::string> refusal;
  };
  const std::vector<Case> cases = {
      {"harbour7", std::nullopt},
      {"seven77", "Password must be at least 8 characters."},
      {"ééééééé", "Password must be at least 8 characters."},  // 14 bytes, 7 characters
      {"éééééééé", std::nullopt},
      {"password1", "Password is one of the most common passwords. Please choose another."},
      {"PassWord1", "Password is one of the most common passwords. Please choose another."},
      {"QWERTY123", "Password is one of the most common passwords. Please choose another."},
      {"trustno1", "Password is one of the most common passwords. Please choose another."},
      {"password1 ", std::nullopt},  // not altered, so no longer the common one
  };
  // Common passwords match regardless of case ("PassWord1", "QWERTY123"), but the text is not
  // trimmed, so "password1 " with a trailing space passes.
  for (const auto& c : cases) {
    EXPECT_EQ(password_refusal(c.password, "password"), c.refusal) << c.password;
  }
  // A third argument raises the minimum length, and the label given appears in the message.
  EXPECT_EQ(password_refusal("harbour-lights", "the password", 16),
            "the password must be at least 16 characters.");
}

// Only C0, DEL, C1, U+2028 and U+2029 are removed. A no-break space (C2 A0), an em dash (E2 80 94)
// and U+202F share lead bytes with removed characters, yet they stay.
TEST(StripControlChars, RemovesEveryKindOfControlAndLineBreak) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Olive Owner", "Olive Owner"},
      {"Olive\r\n.\r\nOwner", "Olive.Owner"},
      {"tab\there", "tabhere"},
      {std::string("nul\0x", 5), "nulx"},
      {"del\x7f!", "del!"},
      {"c1\xc2\x85next\xc2\x9f!", "c1next!"},            // NEL, APC
      {"ls\xe2\x80\xa8ps\xe2\x80\xa9!", "lsps!"},        // U+2028, U+2029
      {"Zoë \xc2\xa0Łukasz \xe2\x80\x94 café", "Zoë \xc2\xa0Łukasz \xe2\x80\x94 café"},
      {"\xe2\x80\xaf", "\xe2\x80\xaf"},                  // U+202F stays
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(strip_control_chars(in), out) << in;
}

TEST(MailMessage, EveryLineEndingIsCrlf) {
  // The subject carries a CRLF that would start a Bcc header if it were kept. The body mixes LF,
  // CR and CRLF endings and contains a line holding only a dot.
  const MailMessage m{"a@b.co", "Sub\r\nBcc: x@y.z", "one\ntwo\r\nthree\rfour\r\r\n.\r\nend"};
  const auto text = render_message(m, "Tandor <no-reply@tandor.test>", 1'800'000'000'000);
  // Each CR must be followed by LF, and each LF preceded by CR, throughout the rendered text,
  // headers included.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      ASSERT_EQ(text.at(i + 1), '\n') << "bare CR at " << i;
    }
    if (text[i] == '\n') {
      ASSERT_EQ(text.at(i - 1), '\r') << "bare LF at " << i;
    }
  }
  const auto body = text.substr(text.find("\r\n\r\n") + 4);
  // Bare LF and bare CR each become CRLF and existing CRLF is kept. A final CRLF is added, and the
  // dot line is left as it is.
  EXPECT_EQ(body, "one\r\ntwo\r\nthree\r\nfour\r\n\r\n.\r\nend\r\n");
  EXPECT_NE(text.find("Subject: SubBcc: x@y.z\r\n"), std::string::npos) << "no header injected";
}

}  // namespace
}  // namespace tandor
