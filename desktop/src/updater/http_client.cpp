/*
 * Performs HTTP GETs for the updater through libcurl. http_get checks the URL with
 * require_allowed_url and sets protocol, TLS, redirect, timeout and size limits on one easy
 * handle. It streams the body through write_body into a counting wrapper and then to the caller's
 * on_body. Callback exceptions are parked in transfer_state and rethrown after curl_easy_perform,
 * while libcurl failures become UpdateError through fail. http_get_text gathers the whole body
 * into a string.
 */
#include "http_client.hpp"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>

#include "updater.hpp"
#include "url_policy.hpp"

namespace tandor::updater {

namespace {

struct easy_deleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

void ensure_curl() {
  static std::once_flag once;
  // curl_global_init is not thread-safe, so call_once runs it exactly once even when several
  // workers start requests together.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct transfer_state {
  CURL* handle = nullptr;
  // These point at http_get's own functions, which outlive the transfer because http_get waits for
  // curl_easy_perform.
  const std::function<void(std::uint64_t)>* on_start = nullptr;
  const std::function<void(std::string_view)>* on_body = nullptr;
  bool started = false;
  std::exception_ptr failure;

  // Reports the announced length once: on the first body chunk, or after the transfer when no
  // chunk came. 0 stands for unknown or empty.
  void start() {
    if (started) return;
    started = true;
    curl_off_t length = -1;
    // libcurl reports -1 when no length was announced, which becomes 0 below.
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (*on_start) (*on_start)(length > 0 ? static_cast<std::uint64_t>(length) : 0);
  }
};

size_t write_body(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<transfer_state*>(user);
  const size_t length = size * count;
  // Exceptions must not cross libcurl's C frames: keep it and stop the transfer.
  try {
    state.start();
    if (*state.on_body) (*state.on_body)(std::string_view(data, length));
    return length;
  } catch (...) {
    state.failure = std::current_exception();
    // libcurl aborts when the returned count differs from length; for a zero-length chunk 0 would
    // match, so 1 is returned instead.
    return length == 0 ? 1 : 0;
  }
}

// detail is libcurl's own error text when it wrote any, otherwise its generic description of code.
[[noreturn]] void fail(CURLcode code, CURL* handle, const char* detail) {
  switch (code) {
    case CURLE_HTTP_RETURNED_ERROR: {
      long status = 0;
      // With FAILONERROR set, a 404 reply ends here as "HTTP status 404."
      curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
      throw UpdateError("The update server answered with HTTP status " + std::to_string(status) +
                        ".");
    }
    case CURLE_OPERATION_TIMEDOUT:
      throw UpdateError("The update server did not answer in time.");
    case CURLE_FILESIZE_EXCEEDED:
      throw UpdateError("The update server sent more data than an update can hold.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      throw UpdateError(
          "The update server's identity could not be verified: " + std::string(detail) + ".");
    // Redirects are limited to https and five hops, so a redirect to http or a sixth redirect
    // lands here.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
      throw UpdateError("The update server redirected to an address that is not accepted.");
    default:
      throw UpdateError("Could not reach the update server: " + std::string(detail) + ".");
  }
}

}  // namespace

void http_get(const std::string& url, const http_get_options& options,
              const std::function<void(std::uint64_t)>& on_start,
              const std::function<void(std::string_view)>& on_body) {
  require_allowed_url(url);
  ensure_curl();
  const std::unique_ptr<CURL, easy_deleter> handle(curl_easy_init());
  if (!handle) throw UpdateError("Could not start a network request.");
  CURL* curl = handle.get();

  transfer_state state;
  state.handle = curl;
  state.on_start = &on_start;
  char error_text[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // called from worker threads
  // The first request may use http or https, but every redirect must use https.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
  // Aborts when less than 1 byte per second arrives over 60 seconds, a stall the total timeout
  // alone would catch much later.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.total_timeout_seconds);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "tandor-scheduling-updater");
  // A max_bytes of 0 means no size limit.
  if (options.max_bytes > 0) {
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);

  // received totals the body bytes across all chunks.
  std::uint64_t received = 0;
  const std::function<void(std::string_view)> counting = [&](std::string_view bytes) {
    received += bytes.size();
    // The announced length is checked by libcurl; this catches bodies sent
    // without one.
    if (options.max_bytes > 0 && received > options.max_bytes) {
      throw UpdateError("The update server sent more data than an update can hold.");
    }
    if (on_body) on_body(bytes);
  };
  // libcurl calls write_body, which calls counting, which calls on_body.
  state.on_body = &counting;

  const CURLcode code = curl_easy_perform(curl);
  // A callback's own exception is rethrown first, since libcurl would only report the abort as a
  // write error.
  if (state.failure) std::rethrow_exception(state.failure);
  if (code != CURLE_OK) fail(code, curl, error_text[0] ? error_text : curl_easy_strerror(code));
  // If a body chunk already arrived, start has run and this call does nothing.
  state.start();  // an empty body still starts
}

std::string http_get_text(const std::string& url, const http_get_options& options) {
  std::string body;
  // No start callback is given: the empty function is skipped by start.
  http_get(url, options, {}, [&](std::string_view bytes) { body.append(bytes); });
  return body;
}

}  // namespace tandor::updater
