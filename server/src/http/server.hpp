// The HTTP listener: Beast sessions with keep-alive, a read timeout on every read
// and a body limit (413 past it). Parsing and writing run on a small set of I/O
// threads; handlers run on a separate worker pool because database calls block.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "http/dispatcher.hpp"

namespace tandor {

struct HttpOptions {
  std::string host = "127.0.0.1";
  unsigned short port = 8080;
  size_t body_limit = 1 << 20;
  std::chrono::seconds read_timeout{30};
  unsigned io_threads = 1;
  unsigned worker_threads = 8;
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
