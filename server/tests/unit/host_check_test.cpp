/*
 * Tests HostCheck, which decides from the listen address and a list of allowed hosts whether a
 * request's Host header names this server. A loopback listen accepts its own literal and
 * localhost, a specific address accepts only itself, and a wildcard accepts any IP literal. The
 * allowed names and literals are accepted under any listen, and every other name is refused. A
 * missing Host passes only for HTTP/1.0.
 */
#include "http/host_check.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tandor {
namespace {

using boost::asio::ip::make_address;

struct HostCase {
  std::string listen;
  std::optional<std::string> host;  // nullopt: no Host header
  // The HTTP version as major times ten plus minor, so 11 is HTTP/1.1, as PrintTo prints it.
  unsigned version;
  bool allowed;
};

void PrintTo(const HostCase& c, std::ostream* os) {
  *os << "listen " << c.listen << ", Host " << (c.host ? '"' + *c.host + '"' : "(none)")
      << ", HTTP/" << c.version / 10 << '.' << c.version % 10;
}

const std::vector<std::string> kAllowed = {"Sched.Example.org", "10.1.2.3:443", "[fd00::7]"};

class HostCheckRules : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostCheckRules, AllowsOnlyKnownHosts) {
  const auto& c = GetParam();
  const HostCheck check(make_address(c.listen), kAllowed);
  // Turns the case's optional string into an optional view of it. GetParam's case lives through
  // the call, so the view stays valid.
  const auto host = c.host ? std::optional<std::string_view>(*c.host) : std::nullopt;
  EXPECT_EQ(check.allows(host, c.version), c.allowed);
}

// IPv6 literals are compared as addresses, not as text: "[fd00:0:0::7]" matches "[fd00::7]", and
// "[0:0:0:0:0:0:0:1]" matches a "::1" listen. An IPv6 host must be bracketed and carry no zone,
// and a trailing dot on a name is accepted. A port must be digits up to 65535, and it may be
// empty, as "localhost:" shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostCheckRules,
    ::testing::Values(
        // Loopback listen: its own literal and localhost, with any port or none.
        HostCase{"127.0.0.1", "127.0.0.1:8080", 11, true},
        HostCase{"127.0.0.1", "127.0.0.1", 11, true},
        HostCase{"127.0.0.1", "127.0.0.1:5173", 11, true},
        HostCase{"127.0.0.1", "localhost:8080", 11, true},
        HostCase{"127.0.0.1", "LOCALHOST", 11, true},
        HostCase{"127.0.0.1", "localhost.:8080", 11, true},
        HostCase{"127.0.0.1", "127.0.0.2:8080", 11, false},
        HostCase{"127.0.0.1", "[::1]:8080", 11, false},
        // DNS rebinding: an outside name that resolves to us is still refused.
        HostCase{"127.0.0.1", "attacker.example:8080", 11, false},
        HostCase{"127.0.0.1", "localhost.attacker.example", 11, false},
        HostCase{"127.0.0.1", "sub.localhost", 11, false},
        // Names and literals from --allowed-hosts, case-insensitive, any port.
        HostCase{"127.0.0.1", "sched.example.org", 11, true},
        HostCase{"127.0.0.1", "SCHED.EXAMPLE.ORG.:443", 11, true},
        HostCase{"127.0.0.1", "example.org", 11, false},
        HostCase{"127.0.0.1", "10.1.2.3", 11, true},
        HostCase{"127.0.0.1", "[fd00:0:0::7]:8443", 11, true},
        // IPv6 listen addresses come in brackets.
        HostCase{"::1", "[::1]:8080", 11, true},
        HostCase{"::1", "[0:0:0:0:0:0:0:1]", 11, true},
        HostCase{"::1", "::1", 11, false},
        HostCase{"::1", "[::1", 11, false},
        HostCase{"::1", "[::1]x", 11, false},
        HostCase{"::1", "[::1%lo]", 11, false},
        HostCase{"::1", "localhost:8080", 11, true},
        HostCase{"::1", "127.0.0.1:8080", 11, false},
        // A specific non-loopback address: only itself among literals.
        HostCase{"192.168.1.5", "192.168.1.5:8080", 11, true},
        HostCase{"192.168.1.5", "192.168.1.6:8080", 11, false},
        // Every address: any IP literal, still no unknown name.
        HostCase{"0.0.0.0", "192.168.1.5:8080", 11, true},
        HostCase{"0.0.0.0", "203.0.113.9", 11, true},
        HostCase{"0.0.0.0", "[2001:db8::1]:8080", 11, true},
        HostCase{"0.0.0.0", "attacker.example", 11, false},
        HostCase{"0.0.0.0", "sched.example.org", 11, true},
        HostCase{"::", "[fe80::1]:8080", 11, true},
        HostCase{"::", "10.0.0.1", 11, true},
        HostCase{"::", "attacker.example:80", 11, false},
        // Malformed values.
        HostCase{"127.0.0.1", "", 11, false},
        HostCase{"127.0.0.1", ":8080", 11, false},
        HostCase{"127.0.0.1", "localhost:80a", 11, false},
        HostCase{"127.0.0.1", "localhost:123456", 11, false},
        HostCase{"127.0.0.1", "local host", 11, false},
        HostCase{"127.0.0.1", "user@localhost", 11, false},
        HostCase{"127.0.0.1", "localhost:8080:1", 11, false},
        HostCase{"127.0.0.1", "localhost:", 11, true},
        // No Host at all: HTTP/1.0 only.
        HostCase{"127.0.0.1", std::nullopt, 10, true},
        HostCase{"0.0.0.0", std::nullopt, 10, true},
        HostCase{"127.0.0.1", std::nullopt, 11, false}));

TEST(HostCheck, RefusesAnAllowedHostThatIsNoHostName) {
  // An allowed entry must itself be a host with an optional port. A URL, a bare IPv6 literal, text
  // with a space and an empty text each throw std::invalid_argument at construction.
  for (const std::string bad : {"https://sched.example.org", "::1", "a b", ""}) {
    EXPECT_THROW(HostCheck(make_address("127.0.0.1"), {bad}), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace tandor
