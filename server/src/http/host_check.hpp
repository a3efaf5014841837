// Which Host header values this server answers. This is the defence against
// DNS rebinding: a page on an attacker's name that re-resolves to our address
// still sends the attacker's name as Host, and that name is refused here.
//
// Accepted, with any port or none (a port adds nothing against rebinding, and
// SSH tunnels, container port maps, proxies and the UI's dev proxy change it):
//   - "localhost";
//   - the listen address as an IP literal (IPv6 in brackets: "[::1]:8080");
//   - any IP literal when listening on every address (0.0.0.0 or ::), since
//     the machine's own addresses cannot all be known;
//   - a name or IP literal listed in --allowed-hosts (the public name behind
//     a proxy).
// Names compare case-insensitively, with one trailing dot ignored. A request
// without Host is accepted only on HTTP/1.0: no browser sends one, so it
// cannot come from a rebinding page, and HTTP/1.1 requires the header.
// Anything else (unknown names, a malformed value, an empty one) is refused.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tandor {

class HostCheck {
 public:
  // Throws std::invalid_argument naming an allowed-hosts entry that is not a
  // host name or IP literal (an entry may carry a port, which is ignored).
  HostCheck(boost::asio::ip::address listen_address, const std::vector<std::string>& allowed_hosts);

  // host: the Host header's value, or nullopt when the request has none.
  // http_version: 10 for HTTP/1.0, 11 for HTTP/1.1.
  bool allows(std::optional<std::string_view> host, unsigned http_version) const;

 private:
  boost::asio::ip::address listen_;
  bool listen_any_;
  std::set<std::string> allowed_names_;  // normalised, see host_name_of
};

// The name part of a Host value, lower-case, without port, brackets or one
// trailing dot; nullopt when the value is not "name[:port]" or "[IPv6][:port]".
std::optional<std::string> host_name_of(std::string_view host);

}  // namespace tandor
