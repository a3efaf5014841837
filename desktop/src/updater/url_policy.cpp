/*
 * Parses an update address with libcurl's URL API and accepts it only when its scheme is https, or
 * when it is http to a loopback host. An address that fails to parse, names no host, or uses any
 * other scheme raises UpdateError quoting the address.
 */
#include "url_policy.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

#include "updater.hpp"

namespace tandor::updater {

namespace {

// These deleters let unique_ptr return libcurl's handle and strings, so require_allowed_url frees
// them on every return and throw.
struct url_deleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct text_deleter {
  void operator()(char* text) const { curl_free(text); }
};
using curl_text = std::unique_ptr<char, text_deleter>;

// Yields null when libcurl reports an error for the requested part, for example when that part is
// absent.
curl_text part_of(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
  return curl_text(text);
}

bool is_loopback_host(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

void require_allowed_url(const std::string& url) {
  const std::unique_ptr<CURLU, url_deleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    throw UpdateError("The update address \"" + url + "\" is not a valid web address.");
  }
  const auto scheme = part_of(parsed.get(), CURLUPART_SCHEME);
  const auto host = part_of(parsed.get(), CURLUPART_HOST);
  // A missing scheme becomes empty text, which matches neither allowed case below and is refused.
  const std::string scheme_text = scheme ? scheme.get() : "";
  if (!host) throw UpdateError("The update address \"" + url + "\" names no server.");
  if (scheme_text == "https") return;
  if (scheme_text == "http" && is_loopback_host(host.get())) return;
  throw UpdateError("The update address \"" + url + "\" is not a secure (https) address.");
}

}  // namespace tandor::updater
