#include "http/static_files.hpp"

#include <charconv>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tandor {

namespace {

constexpr std::string_view kImmutableCache = "public, max-age=31536000, immutable";
constexpr std::string_view kRevalidateCache = "no-cache";

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The weight of one Accept-Encoding element's parameters ("q=0.5"); 1 when
// absent. An unreadable weight counts as 0: identity is always a safe answer.
double weight_of(std::string_view params) {
  while (!params.empty()) {
    const auto semi = params.find(';');
    const auto param = trim(params.substr(0, semi));
    params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
    const auto eq = param.find('=');
    if (eq == std::string_view::npos || !iequals(trim(param.substr(0, eq)), "q")) continue;
    const auto value = trim(param.substr(eq + 1));
    double q = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), q);
    return ec == std::errc() && end == value.data() + value.size() ? q : 0;
  }
  return 1;
}

// Whether an Accept-Encoding header lists "br" with a non-zero weight.
bool accepts_brotli(std::string_view header) {
  while (!header.empty()) {
    const auto comma = header.find(',');
    const auto element = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    const auto semi = element.find(';');
    const auto coding = trim(element.substr(0, semi));
    if (!iequals(coding, "br")) continue;
    const auto params =
        semi == std::string_view::npos ? std::string_view() : element.substr(semi + 1);
    if (weight_of(params) > 0) return true;
  }
  return false;
}

// One table plus the decompressed bytes of its files, filled on first use.
class StaticFiles {
 public:
  explicit StaticFiles(std::span<const EmbeddedFile> table)
      : table_(table), decompressed_(std::make_unique<Decompressed[]>(table.size())) {}

  Reply answer(const RequestContext& ctx) const {
    const auto* file = resolve_embedded(table_, ctx.path);
    if (!file) return Reply::error(404, "Not found.");

    Reply reply;
    reply.content_type = std::string(file->content_type);
    if (accepts_brotli(ctx.header("accept-encoding"))) {
      reply.body = std::string(file->brotli);
      reply.headers.emplace_back("Content-Encoding", "br");
    } else {
      reply.body = identity_bytes(*file);
    }
    reply.headers.emplace_back("Vary", "Accept-Encoding");
    // Decided on the file answered, not the path asked: a missing /assets/ name
    // answered with index.html must not be cached as if it were immutable.
    const bool hashed_asset = file->path.starts_with("/assets/");
    reply.headers.emplace_back("Cache-Control",
                               std::string(hashed_asset ? kImmutableCache : kRevalidateCache));
    reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
    return reply;
  }

 private:
  struct Decompressed {
    std::once_flag once;
    std::string bytes;
  };

  const std::string& identity_bytes(const EmbeddedFile& file) const {
    auto& slot = decompressed_[static_cast<size_t>(&file - table_.data())];
    // A throw leaves the flag unset, so a later request tries again.
    std::call_once(slot.once, [&] { slot.bytes = brotli_decompress(file.brotli, file.size); });
    return slot.bytes;
  }

  std::span<const EmbeddedFile> table_;
  std::unique_ptr<Decompressed[]> decompressed_;  // parallel to table_
};

}  // namespace

FallbackHandler make_static_file_handler(std::span<const EmbeddedFile> table) {
  auto files = std::make_shared<const StaticFiles>(table);
  return [files](const RequestContext& ctx) { return files->answer(ctx); };
}

FallbackHandler make_static_file_handler() { return make_static_file_handler(embedded_files()); }

}  // namespace tandor
