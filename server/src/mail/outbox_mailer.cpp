#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <filesystem>

#include "mail/mailer.hpp"
#include "util/ids.hpp"
#include "util/private_files.hpp"

namespace tandor {

namespace {

// Writes each message as <time>-<id>.eml. The file is written under a temporary
// name and renamed, so a reader never sees half a message. Messages carry
// sign-in codes: the directory is made 0700 and each file 0600.
class OutboxMailer final : public Mailer {
 public:
  OutboxMailer(std::string dir, std::string from, const Clock& clock)
      : dir_(std::move(dir)), from_(std::move(from)), clock_(clock) {}

  void send(const MailMessage& m) override {
    std::error_code ec;
    try {
      create_private_directories(dir_);
    } catch (const std::filesystem::filesystem_error&) {
      throw MailError("could not create the mail outbox " + dir_);
    }
    const auto now = clock_.now_ms();
    const auto name = fmt::format("{}-{}.eml", now, new_uuid());
    const auto final_path = std::filesystem::path(dir_) / name;
    const auto tmp_path = std::filesystem::path(dir_) / (name + ".tmp");
    if (!write_private_file(tmp_path, render_message(m, from_, now))) {
      throw MailError("could not write to the mail outbox " + dir_);
    }
    std::filesystem::rename(tmp_path, final_path, ec);
    if (ec) throw MailError("could not write to the mail outbox " + dir_);
    spdlog::info("mail: wrote {}", final_path.string());
  }

  std::string describe() const override { return "outbox " + dir_; }

 private:
  std::string dir_;
  std::string from_;
  const Clock& clock_;
};

}  // namespace

std::unique_ptr<Mailer> make_outbox_mailer(std::string directory, std::string from,
                                           const Clock& clock) {
  return std::make_unique<OutboxMailer>(std::move(directory), std::move(from), clock);
}

}  // namespace tandor
