// The HTTP listener: Beast sessions with keep-alive, a read timeout on every read
// and a body limit (413 past it). Parsing and writing run on a small set of I/O
// threads; handlers run on a separate worker pool because database calls block.
// Around the dispatcher it applies the connection caps (connection_limiter),
// the Host check (host_check: 421 when refused) and the reply headers
// (security_headers). A request that cannot be parsed gets 400 (431 for
// oversized headers) and the connection closes; timeouts and resets just close.
// Accept failures (out of descriptors, memory or buffers) back off from 50 ms
// to 1 s instead of retrying at once.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "http/dispatcher.hpp"

namespace tandor {

struct HttpOptions {
  std::string host = "127.0.0.1";
  unsigned short port = 8080;
  size_t body_limit = 1 << 20;
  std::chrono::seconds read_timeout{30};
  unsigned io_threads = 1;
  unsigned worker_threads = 8;
  // Connections open at once, in total and per client address; one past a cap
  // gets a 503 with Retry-After if the socket takes it at once, and is closed.
  size_t max_connections = 1024;
  size_t max_connections_per_client = 64;
  // Host names served besides localhost and the listen address (host_check.hpp).
  std::vector<std::string> allowed_hosts;
};

class HttpServer {
 public:
  HttpServer(HttpOptions options, const Dispatcher& dispatcher);
  ~HttpServer();

  // Binds the socket; returns the bound endpoint (port 0 picks a free port).
  boost::asio::ip::tcp::endpoint listen();
  // Serves until stop() is called or SIGINT/SIGTERM arrives.
  void run();
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tandor
