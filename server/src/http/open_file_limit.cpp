#include "http/open_file_limit.hpp"

#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tandor {

namespace {

// Descriptors kept free of connections: standard streams, the listener, the
// mail outbox, outgoing SMTP and address-search sockets, and slack.
constexpr size_t kFixedReserve = 64;
// A SQLite connection holds the database and its WAL file; PostgreSQL one socket.
constexpr size_t kPerDatabaseConnection = 3;
constexpr size_t kSmallestCap = 8;

}  // namespace

size_t raise_open_file_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
      limit = raised;
    } else {
      spdlog::warn("could not raise the open-file limit from {} to {}: {}", limit.rlim_cur,
                   limit.rlim_max, std::strerror(errno));
    }
  }
  if (limit.rlim_cur == RLIM_INFINITY) return static_cast<size_t>(-1);
  return static_cast<size_t>(limit.rlim_cur);
}

size_t fit_connection_cap(size_t requested, size_t database_connections) {
  const size_t limit = raise_open_file_limit();
  const size_t reserve = kFixedReserve + kPerDatabaseConnection * database_connections;
  const size_t room = limit > reserve ? limit - reserve : 0;
  if (requested <= room) return requested;
  const size_t cap = std::max(room, kSmallestCap);
  spdlog::warn(
      "--max-connections {} does not fit the open-file limit {} ({} kept for the database and "
      "files); serving at most {} connections",
      requested, limit, reserve, cap);
  return cap;
}

}  // namespace tandor
