#include "http/server.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <thread>
#include <vector>

#include "http/request_context.hpp"
#include "util/text.hpp"

namespace tandor {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// Takes the request's body.
RequestContext to_context(Request& req, const std::string& client) {
  RequestContext ctx;
  ctx.method = std::string(req.method_string());
  const std::string_view target(req.target().data(), req.target().size());
  const auto q = target.find('?');
  ctx.path = percent_decode(target.substr(0, q), false);
  if (q != std::string_view::npos) ctx.query = parse_query(target.substr(q + 1));
  for (const auto& field : req) {
    const auto name = field.name_string();
    ctx.headers[to_lower_ascii(std::string_view(name.data(), name.size()))] =
        std::string(field.value());
  }
  ctx.body = std::move(req.body());
  ctx.client_address = client;
  return ctx;
}

// Takes the reply's body: list replies run to hundreds of kilobytes.
std::shared_ptr<Response> to_response(Reply&& reply, unsigned version, bool keep_alive,
                                      bool head) {
  auto res = std::make_shared<Response>(static_cast<http::status>(reply.status), version);
  res->set(http::field::server, "tandor-server");
  if (!reply.content_type.empty()) res->set(http::field::content_type, reply.content_type);
  for (const auto& [name, value] : reply.headers) res->insert(name, value);
  res->keep_alive(keep_alive);
  if (head) {
    res->content_length(reply.body.size());
  } else {
    res->body() = std::move(reply.body);
    res->prepare_payload();
  }
  return res;
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, const HttpOptions& options, const Dispatcher& dispatcher,
          asio::thread_pool& workers)
      : stream_(std::move(socket)), options_(options), dispatcher_(dispatcher), workers_(workers) {
    beast::error_code ec;
    const auto ep = stream_.socket().remote_endpoint(ec);
    client_ = ec ? std::string("unknown") : ep.address().to_string();
  }

  void start() {
    asio::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::read, shared_from_this()));
  }

 private:
  void read() {
    parser_.emplace();
    parser_->body_limit(options_.body_limit);
    parser_->header_limit(16 * 1024);
    stream_.expires_after(options_.read_timeout);
    http::async_read(stream_, buffer_, *parser_,
                     beast::bind_front_handler(&Session::on_read, shared_from_this()));
  }

  void on_read(beast::error_code ec, std::size_t) {
    if (ec == http::error::end_of_stream) return close();
    if (ec == http::error::body_limit) {
      // The body is not read to its end, so the connection cannot be reused.
      auto reply = Reply::error(413, "The request body is too large.");
      return write(to_response(std::move(reply), 11, false, false));
    }
    if (ec) return close();  // timeouts, resets and malformed requests end the connection

    auto req = std::make_shared<Request>(parser_->release());
    stream_.expires_never();
    asio::post(workers_, [self = shared_from_this(), req] {
      auto ctx = to_context(*req, self->client_);
      const auto started = std::chrono::steady_clock::now();
      Reply reply = self->dispatcher_.handle(ctx);
      const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
      // Paths only: queries and bodies may carry personal data.
      spdlog::debug("{} {} {} {}us", ctx.method, ctx.path, reply.status, micros);
      auto res = to_response(std::move(reply), req->version(), req->keep_alive(),
                             req->method() == http::verb::head);
      asio::post(self->stream_.get_executor(), [self, res] { self->write(res); });
    });
  }

  void write(std::shared_ptr<Response> res) {
    stream_.expires_after(options_.read_timeout);
    http::async_write(stream_, *res,
                      [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
                        if (ec || !res->keep_alive()) return self->close();
                        self->read();
                      });
  }

  // Ends the connection after our last reply. The peer may still be sending (a
  // body over the limit): closing with unread data makes the kernel answer with
  // a reset that can destroy the reply in flight, so keep reading and discarding
  // for a while, as a lingering close does, until the peer closes its side.
  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(std::chrono::seconds(5));
    drain();
  }

  void drain() {
    if (drained_ > kMaxDrainBytes) return;
    stream_.async_read_some(asio::buffer(discard_),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->drained_ += n;
                              if (!ec) self->drain();
                            });
  }

  static constexpr std::size_t kMaxDrainBytes = 64 << 20;
  std::array<char, 16 * 1024> discard_{};
  std::size_t drained_ = 0;

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  const HttpOptions& options_;
  const Dispatcher& dispatcher_;
  asio::thread_pool& workers_;
  std::string client_;
};

}  // namespace

struct HttpServer::Impl {
  Impl(HttpOptions o, const Dispatcher& d)
      : options(std::move(o)),
        dispatcher(d),
        io(static_cast<int>(options.io_threads)),
        acceptor(asio::make_strand(io)),
        workers(options.worker_threads),
        signals(io, SIGINT, SIGTERM) {}

  void accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (!acceptor.is_open()) return;
      if (!ec) {
        socket.set_option(tcp::no_delay(true), ec);
        std::make_shared<Session>(std::move(socket), options, dispatcher, workers)->start();
      }
      accept();
    });
  }

  HttpOptions options;
  const Dispatcher& dispatcher;
  asio::io_context io;
  tcp::acceptor acceptor;
  asio::thread_pool workers;
  asio::signal_set signals;
};

HttpServer::HttpServer(HttpOptions options, const Dispatcher& dispatcher)
    : impl_(std::make_unique<Impl>(std::move(options), dispatcher)) {}

HttpServer::~HttpServer() { impl_->workers.join(); }

tcp::endpoint HttpServer::listen() {
  auto& a = impl_->acceptor;
  const tcp::endpoint ep{asio::ip::make_address(impl_->options.host), impl_->options.port};
  a.open(ep.protocol());
  a.set_option(asio::socket_base::reuse_address(true));
  a.bind(ep);
  a.listen(asio::socket_base::max_listen_connections);
  return a.local_endpoint();
}

void HttpServer::run() {
  impl_->signals.async_wait([this](beast::error_code, int) { stop(); });
  impl_->accept();
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < impl_->options.io_threads; ++i) {
    threads.emplace_back([this] { impl_->io.run(); });
  }
  impl_->io.run();
  for (auto& t : threads) t.join();
}

void HttpServer::stop() {
  asio::post(impl_->acceptor.get_executor(), [this] {
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
  });
  impl_->io.stop();
}

}  // namespace tandor
