// A minimal HTTP/1.1 server on 127.0.0.1 and a free port, for the updater's
// network paths: GET answers a stored body (200, with Content-Length) or 404.
// One connection at a time; each is closed after its reply.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tandor::updater::testing {

class test_http_server {
 public:
  test_http_server();
  test_http_server(const test_http_server&) = delete;
  test_http_server& operator=(const test_http_server&) = delete;
  ~test_http_server();

  void serve(const std::string& path, std::string body);
  std::string url(const std::string& path) const;  // "http://127.0.0.1:<port><path>"
  int requests() const;

 private:
  void run();
  void answer(int client);

  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
  int requests_ = 0;
  std::thread thread_;
};

}  // namespace tandor::updater::testing
