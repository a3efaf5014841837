/*
 * Runs a loopback HTTP server on its own thread so updater tests can fetch stored bodies over real
 * sockets. The constructor binds and starts run(), which accepts one client at a time and hands it
 * to answer(). answer() replies from bodies_ and counts the request. serve() and requests() share
 * bodies_ and requests_ with that thread under mutex_. The destructor shuts the listener down so
 * accept fails and the thread ends before the socket is closed.
 */
#include "test_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tandor::updater::testing {

test_http_server::test_http_server() {
  // The zeroed address leaves the port at 0, so the kernel picks a free port, and getsockname
  // reads it back into address.
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("test server could not listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
}

test_http_server::~test_http_server() {
  ::shutdown(listener_, SHUT_RDWR);  // wakes accept()
  thread_.join();
  ::close(listener_);
}

void test_http_server::serve(const std::string& path, std::string body) {
  std::lock_guard lock(mutex_);
  bodies_[path] = std::move(body);
}

std::string test_http_server::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int test_http_server::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void test_http_server::run() {
  for (;;) {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    // Once the destructor shuts the listener down, accept fails and the loop ends, which lets join
    // return.
    if (client < 0) return;
    answer(client);
    ::close(client);
  }
}

void test_http_server::answer(int client) {
  std::string request;
  char buffer[4096];
  // Reads only up to the blank line that ends the headers. A client that closes first gets no
  // reply.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
    if (count <= 0) return;
    request.append(buffer, static_cast<size_t>(count));
  }
  const auto first_space = request.find(' ');
  const auto second_space = request.find(' ', first_space + 1);
  // The path is the text between the first two spaces of the request line, so "GET /latest.json
  // HTTP/1.1" gives "/latest.json".
  const auto path = request.substr(first_space + 1, second_space - first_space - 1);

  std::string reply;
  {
    std::lock_guard lock(mutex_);
    // Every answered request is counted, including those that get a 404.
    ++requests_;
    const auto it = bodies_.find(path);
    const std::string status = it == bodies_.end() ? "404 Not Found" : "200 OK";
    const std::string body = it == bodies_.end() ? "not here" : it->second;
    reply = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n" + body;
  }
  for (std::string_view rest = reply; !rest.empty();) {
    // MSG_NOSIGNAL keeps a client that has already hung up from raising SIGPIPE in the test
    // process. A short send is resumed from the remaining bytes.
    const ssize_t count = ::send(client, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (count <= 0) return;
    rest.remove_prefix(static_cast<size_t>(count));
  }
}

}  // namespace tandor::updater::testing
