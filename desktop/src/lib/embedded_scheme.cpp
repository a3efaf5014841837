/*
 * Serves tandor: URI requests from a compiled table of brotli-compressed files. answer_request
 * resolves a path to a table entry and decompresses it. EmbeddedScheme registers itself on a
 * WebKit context and accepts only the host localhost for each request. It then finishes the
 * request either with an error or with a 200 response. The body is the decompressed bytes, and the
 * Content-Type and Content-Length headers are set explicitly. A decompression exception replaces
 * "not found" as the error text.
 */
#include "lib/embedded_scheme.hpp"

#include <exception>

#include "lib/gobject_ptr.hpp"

namespace tandor::desktop {

std::optional<SchemeAnswer> answer_request(std::span<const EmbeddedFile> table,
                                           std::string_view path) {
  const EmbeddedFile* file = resolve_embedded(table, path);
  // An unknown path returns nullopt. Decompression may throw, which answer catches.
  if (file == nullptr) return std::nullopt;
  return SchemeAnswer{std::string(file->content_type), brotli_decompress(file->brotli, file->size)};
}

EmbeddedScheme::EmbeddedScheme(std::span<const EmbeddedFile> table) : table_(table) {}

void EmbeddedScheme::register_on(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, app_scheme, on_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
}

void EmbeddedScheme::on_request(WebKitURISchemeRequest* request, gpointer self) {
  // WebKit hands back the pointer given at registration as self.
  static_cast<const EmbeddedScheme*>(self)->answer(request);
}

void EmbeddedScheme::answer(WebKitURISchemeRequest* request) const {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  const bool our_host = parsed != nullptr && g_uri_get_host(parsed) != nullptr &&
                        std::string_view(g_uri_get_host(parsed)) == "localhost";
  if (parsed != nullptr) g_uri_unref(parsed);

  std::optional<SchemeAnswer> found;
  std::string failure = "not found";
  if (our_host) {
    try {
      // A null path is looked up as the empty string, so the table's path rules decide.
      found = answer_request(table_, path != nullptr ? path : "");
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  if (!found) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s: %s", failure.c_str(), uri);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }

  const gint64 length = static_cast<gint64>(found->body.size());
  // g_bytes_new copies the body, and the memory stream holds its own reference. Dropping this
  // reference therefore leaves the data alive for the response.
  GBytes* bytes = g_bytes_new(found->body.data(), found->body.size());
  auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);

  auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  // The MIME type goes to the loader; the full value (with charset) to the header.
  const std::string& type = found->content_type;
  // For "text/html; charset=utf-8" the loader gets "text/html". Without a ';', find returns npos
  // and substr keeps the whole string.
  const std::string mime = type.substr(0, type.find(';'));
  webkit_uri_scheme_response_set_content_type(response.get(), mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type.c_str());
  soup_message_headers_replace(headers, "Content-Length", std::to_string(length).c_str());
  // Takes over headers.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace tandor::desktop
