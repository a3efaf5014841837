#include "geocode/nominatim_geocoder.hpp"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <stdexcept>

#include "geocode/nominatim_reply.hpp"

namespace tandor {

namespace {

constexpr const char* kUserAgent = "Tandor Scheduling server (address search for locations)";
// A search reply is a few kilobytes; anything far larger is not one.
constexpr size_t kMaxReplyBytes = 4 << 20;

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

UrlHandle parse_url(const std::string& url) {
  UrlHandle u(curl_url(), curl_url_cleanup);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    throw std::invalid_argument("The geocoder URL must be an http or https URL.");
  }
  return u;
}

std::string url_part(CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string out(text);
  curl_free(text);
  return out;
}

GeocodeError unavailable(const std::string& reason) {
  return GeocodeError("Address lookup unavailable (" + reason + ")");
}

struct Download {
  std::string body;
  bool too_large = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* d = static_cast<Download*>(user);
  const size_t n = size * count;
  if (d->body.size() + n > kMaxReplyBytes) {
    d->too_large = true;
    return 0;  // aborts the transfer
  }
  d->body.append(data, n);
  return n;
}

}  // namespace

NominatimGeocoder::NominatimGeocoder(const std::string& base_url, long timeout_ms)
    : base_url_(base_url), timeout_ms_(timeout_ms) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  auto u = parse_url(base_url_);
  const auto scheme = url_part(u.get(), CURLUPART_SCHEME);
  host_ = url_part(u.get(), CURLUPART_HOST);
  if ((scheme != "http" && scheme != "https") || host_.empty()) {
    throw std::invalid_argument("The geocoder URL must be an http or https URL.");
  }
  const auto port = url_part(u.get(), CURLUPART_PORT);
  if (!port.empty()) host_ += ":" + port;
}

std::vector<GeocodeResult> NominatimGeocoder::search(const std::string& query,
                                                     size_t limit) const {
  auto u = parse_url(base_url_);
  std::string path = url_part(u.get(), CURLUPART_PATH);
  while (!path.empty() && path.back() == '/') path.pop_back();
  path += "/search";
  curl_url_set(u.get(), CURLUPART_PATH, path.c_str(), 0);
  // Appended after any query the base URL carries; only values are encoded.
  for (const std::string& pair : {std::string("format=jsonv2"), std::string("addressdetails=1"),
                                  "limit=" + std::to_string(limit), "q=" + query}) {
    curl_url_set(u.get(), CURLUPART_QUERY, pair.c_str(), CURLU_APPENDQUERY | CURLU_URLENCODE);
  }
  const std::string url = url_part(u.get(), CURLUPART_URL);

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw unavailable("could not start a request");
  CURL* c = curl.get();
  Download download;
  curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(headers,
                                                                          curl_slist_free_all);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout_ms_);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &download);

  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    std::string reason;
    if (rc == CURLE_OPERATION_TIMEDOUT) {
      reason = "timed out";
    } else if (download.too_large) {
      reason = "reply too large";
    } else if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST) {
      reason = "could not connect";
    } else {
      reason = "connection failed";
    }
    spdlog::warn("address search: {} failed: {} ({})", host_, reason, curl_easy_strerror(rc));
    throw unavailable(reason);
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    spdlog::warn("address search: {} answered HTTP {}", host_, status);
    throw unavailable("HTTP " + std::to_string(status));
  }
  auto results = parse_nominatim_reply(download.body, limit);
  if (!results) {
    spdlog::warn("address search: {} sent a reply that is not a list of places", host_);
    throw unavailable("unreadable reply");
  }
  return std::move(*results);
}

}  // namespace tandor
