#include "db/postgres_url.hpp"

#include "http/request_context.hpp"

namespace tandor {

namespace {

// A libpq keyword value: bare when it is plain, else single-quoted with quotes
// and backslashes escaped by a backslash.
std::string conninfo_value(const std::string& value) {
  const bool plain = !value.empty() && value.find_first_of(" '\\=") == std::string::npos;
  if (plain) return value;
  std::string out = "'";
  for (char c : value) {
    if (c == '\'' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "'";
}

}  // namespace

// "postgresql://user:pw@host:5432/db?sslmode=require" -> libpq keywords
// "user=user password=pw host=host port=5432 dbname=db sslmode=require".
// SOCI rewrites connection strings as keyword pairs, which mangles a bare URI.
std::string postgres_keywords(const std::string& url) {
  std::string rest = url.substr(url.find("://") + 3);
  std::string query;
  if (const auto q = rest.find('?'); q != std::string::npos) {
    query = rest.substr(q + 1);
    rest = rest.substr(0, q);
  }
  std::string dbname;
  if (const auto slash = rest.find('/'); slash != std::string::npos) {
    dbname = percent_decode(rest.substr(slash + 1), false);
    rest = rest.substr(0, slash);
  }
  std::string user, password;
  if (const auto at = rest.rfind('@'); at != std::string::npos) {
    const auto creds = rest.substr(0, at);
    rest = rest.substr(at + 1);
    const auto colon = creds.find(':');
    user = percent_decode(creds.substr(0, colon), false);
    if (colon != std::string::npos) password = percent_decode(creds.substr(colon + 1), false);
  }
  std::string host = rest, port;
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    if (close != std::string::npos && close + 1 < host.size() && host[close + 1] == ':') {
      port = host.substr(close + 2);
    }
    host = host.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  } else if (const auto colon = host.rfind(':'); colon != std::string::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  std::string out;
  auto add = [&out](const std::string& key, const std::string& value) {
    if (value.empty()) return;
    if (!out.empty()) out += ' ';
    out += key + "=" + conninfo_value(value);
  };
  add("host", percent_decode(host, false));
  add("port", port);
  add("user", user);
  add("password", password);
  add("dbname", dbname);
  for (const auto& [key, value] : parse_query(query)) add(key, value);
  return out;
}

}  // namespace tandor
