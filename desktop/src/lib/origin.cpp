#include "lib/origin.hpp"

#include <algorithm>
#include <cctype>

namespace tandor::desktop {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool valid_scheme(std::string_view scheme) {
  // A scheme is a letter followed by letters, digits, '+', '-' or '.'; "1http" or an empty scheme
  // gives nullopt.
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  return std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

std::optional<std::string> origin_of(std::string_view uri) {
  const size_t colon = uri.find(':');
  if (colon == std::string_view::npos || !valid_scheme(uri.substr(0, colon))) return std::nullopt;
  if (uri.substr(colon + 1, 2) != "//") return std::nullopt;
  const std::string_view rest = uri.substr(colon + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  // Spaces, tabs, line breaks and backslashes anywhere in the authority make the address have no
  // origin at all.
  if (authority.find_first_of(" \\\t\r\n") != std::string_view::npos) return std::nullopt;
  return lower(uri.substr(0, colon)) + "://" + lower(authority);
}

bool has_trusted_origin(std::string_view uri, std::span<const std::string> trusted) {
  const auto origin = origin_of(uri);
  return origin && std::find(trusted.begin(), trusted.end(), *origin) != trusted.end();
}

}  // namespace tandor::desktop
