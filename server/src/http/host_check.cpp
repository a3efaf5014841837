/*
 * Normalises Host values and decides which ones the server answers. host_name_of() reduces a value
 * to a lower-case name or canonical IPv6 text without port. The constructor normalises the allowed
 * list the same way, so lookups compare like with like. allows() accepts localhost, allowed names,
 * and IP literals equal to the listen address, or any IP literal when listening on every address.
 */
#include "http/host_check.hpp"

#include <boost/system/error_code.hpp>
#include <stdexcept>

#include "util/text.hpp"

namespace tandor {

namespace {

bool is_digits(std::string_view s) {
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  // Empty text counts as digits, which is what lets valid_port accept "host:".
  return true;
}

// The port part after a ':' (empty is allowed: "host:" has the default port).
bool valid_port(std::string_view port) { return port.size() <= 5 && is_digits(port); }

bool valid_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

std::optional<boost::asio::ip::address> ip_literal(const std::string& name) {
  boost::system::error_code ec;
  auto address = boost::asio::ip::make_address(name, ec);
  if (ec) return std::nullopt;
  return address;
}

}  // namespace

std::optional<std::string> host_name_of(std::string_view host) {
  if (host.empty()) return std::nullopt;
  if (host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const auto rest = host.substr(close + 1);
    // Only nothing, or ':' with a valid port, may follow the bracket, so "[::1]x" is refused.
    if (!rest.empty() && (rest.front() != ':' || !valid_port(rest.substr(1)))) return std::nullopt;
    const auto inner = to_lower_ascii(host.substr(1, close - 1));
    // Zone ids ("%eth0") never reach a Host header from a browser.
    if (inner.find('%') != std::string::npos) return std::nullopt;
    boost::system::error_code ec;
    const auto v6 = boost::asio::ip::make_address_v6(inner, ec);
    if (ec) return std::nullopt;
    // "[::1]:8080" and "[0:0:0:0:0:0:0:1]" both give "::1".
    return v6.to_string();  // canonical form, so spellings of one address compare equal
  }
  const auto colon = host.find(':');
  auto name = host.substr(0, colon);
  if (colon != std::string_view::npos && !valid_port(host.substr(colon + 1))) return std::nullopt;
  // Only one trailing dot is dropped, so "Example.COM.:443" becomes "example.com".
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  if (name.empty()) return std::nullopt;
  auto lower = to_lower_ascii(name);
  // Letters are lowered before this check, so upper case passes, and an IPv4 literal passes as
  // digits and dots.
  for (const char c : lower) {
    if (!valid_name_char(c)) return std::nullopt;
  }
  return lower;
}

HostCheck::HostCheck(boost::asio::ip::address listen_address,
                     const std::vector<std::string>& allowed_hosts)
    : listen_(std::move(listen_address)), listen_any_(listen_.is_unspecified()) {
  for (const auto& entry : allowed_hosts) {
    const auto name = host_name_of(entry);
    if (!name) {
      throw std::invalid_argument("--allowed-hosts: \"" + entry +
                                  "\" is not a host name or IP address");
    }
    allowed_names_.insert(*name);
  }
}

bool HostCheck::allows(std::optional<std::string_view> host, unsigned http_version) const {
  // A request without Host is accepted only for HTTP/1.0 (version 10).
  if (!host) return http_version < 11;
  const auto name = host_name_of(*host);
  if (!name) return false;
  if (*name == "localhost" || allowed_names_.count(*name) > 0) return true;
  // Anything not listed must parse as an IP literal, so an unknown name such as "other.example" is
  // refused here.
  const auto address = ip_literal(*name);
  if (!address) return false;
  return listen_any_ || *address == listen_;
}

}  // namespace tandor
