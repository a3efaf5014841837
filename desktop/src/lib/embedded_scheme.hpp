// The tandor: URI scheme, answered from an embedded file table: the table's
// path rules and content types, the bytes decompressed, no content security
// policy. Pages load from tandor://localhost/.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tandor/embedded_files.hpp>

namespace tandor::desktop {

inline constexpr const char* app_scheme = "tandor";

struct SchemeAnswer {
  std::string content_type;
  std::string body;
};

// The answer for a request path (no query); nullopt means "not found".
// Throws std::runtime_error when the table's bytes are corrupt.
std::optional<SchemeAnswer> answer_request(std::span<const EmbeddedFile> table,
                                           std::string_view path);

class EmbeddedScheme {
 public:
  explicit EmbeddedScheme(std::span<const EmbeddedFile> table);

  // Registers the scheme on context and marks it secure and CORS-enabled, so
  // the page is a secure context and may call the service with fetch.
  // This object must outlive context.
  void register_on(WebKitWebContext* context);

 private:
  static void on_request(WebKitURISchemeRequest* request, gpointer self);
  void answer(WebKitURISchemeRequest* request) const;

  std::span<const EmbeddedFile> table_;
};

}  // namespace tandor::desktop
