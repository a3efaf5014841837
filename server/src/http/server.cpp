#include "http/server.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <thread>
#include <vector>

#include "http/accept_backoff.hpp"
#include "http/connection_limiter.hpp"
#include "http/host_check.hpp"
#include "http/request_context.hpp"
#include "http/security_headers.hpp"
#include "util/text.hpp"

namespace tandor {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

constexpr const char* kMisdirected = "This server does not answer to that host name.";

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

// The Host header as the host check takes it: nullopt when absent. Two Host
// headers make the request ambiguous: refused as if the value were empty.
std::optional<std::string_view> host_of(const Request& req) {
  const auto count = req.count(http::field::host);
  if (count == 0) return std::nullopt;
  if (count > 1) return std::string_view();
  const auto value = req[http::field::host];
  return std::string_view(value.data(), value.size());
}

Reply misdirected(const std::string& path) {
  if (is_api_path(path)) return Reply::error(421, kMisdirected);
  Reply reply;
  reply.status = 421;
  reply.content_type = "text/plain; charset=utf-8";
  reply.body = std::string(kMisdirected) + "\n";
  return reply;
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

// A reply of the session itself (the request could not be read): closes.
std::shared_ptr<Response> session_error(unsigned status, const std::string& sentence) {
  auto reply = Reply::error(status, sentence);
  add_api_headers(reply);
  return to_response(std::move(reply), 11, false, false);
}

bool is_parse_error(const beast::error_code& ec) {
  return ec.category() == beast::error_code(http::error::bad_target).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

// What the sessions share; owned by the server, outlives every session.
struct Shared {
  const HttpOptions& options;
  const Dispatcher& dispatcher;
  const HostCheck& host_check;
  asio::thread_pool& workers;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::string client, ConnectionLimiter::Slot slot,
          const Shared& shared)
      : stream_(std::move(socket)),
        client_(std::move(client)),
        slot_(std::move(slot)),
        shared_(shared) {}

  void start() {
    asio::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::read, shared_from_this()));
  }

 private:
  void read() {
    parser_.emplace();
    parser_->body_limit(shared_.options.body_limit);
    parser_->header_limit(16 * 1024);
    stream_.expires_after(shared_.options.read_timeout);
    http::async_read(stream_, buffer_, *parser_,
                     beast::bind_front_handler(&Session::on_read, shared_from_this()));
  }

  void on_read(beast::error_code ec, std::size_t) {
    if (ec == http::error::body_limit) {
      // The body is not read to its end, so the connection cannot be reused.
      return write(session_error(413, "The request body is too large."));
    }
    if (ec == http::error::header_limit) {
      return write(session_error(431, "The request headers are too large."));
    }
    if (is_parse_error(ec)) {
      spdlog::debug("unreadable request: {}", ec.message());
      return write(session_error(400, "The request could not be read."));
    }
    if (ec) return close();  // end of stream, timeouts and resets: nobody to answer

    auto req = std::make_shared<Request>(parser_->release());
    stream_.expires_never();
    asio::post(shared_.workers, [self = shared_from_this(), req] {
      auto ctx = to_context(*req, self->client_);
      const auto started = std::chrono::steady_clock::now();
      bool keep_alive = req->keep_alive();
      Reply reply;
      if (self->shared_.host_check.allows(host_of(*req), req->version())) {
        reply = self->shared_.dispatcher.handle(ctx);
      } else {
        reply = misdirected(ctx.path);
        keep_alive = false;
      }
      add_security_headers(reply, ctx.path);
      const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
      // Paths only: queries and bodies may carry personal data.
      spdlog::debug("{} {} {} {}us", ctx.method, ctx.path, reply.status, micros);
      auto res = to_response(std::move(reply), req->version(), keep_alive,
                             req->method() == http::verb::head);
      asio::post(self->stream_.get_executor(), [self, res] { self->write(res); });
    });
  }

  void write(std::shared_ptr<Response> res) {
    stream_.expires_after(shared_.options.read_timeout);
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
  std::string client_;
  ConnectionLimiter::Slot slot_;  // the place under the caps, given back with the session
  const Shared& shared_;
};

// Refuses a connection past a cap without holding on to it: a fixed 503 is
// written only if the socket takes it at once, whatever already arrived is read
// away (closing over unread data would send a reset that can destroy the reply),
// and the socket is closed.
void refuse_over_cap(tcp::socket& socket) {
  static const std::string kBusy = [] {
    const std::string body = R"({"error":"The server is busy. Please try again in a moment."})";
    return "HTTP/1.1 503 Service Unavailable\r\n"
           "Server: tandor-server\r\n"
           "Content-Type: application/json\r\n"
           "Retry-After: 1\r\n"
           "X-Content-Type-Options: nosniff\r\n"
           "Cache-Control: no-store\r\n"
           "Connection: close\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  }();
  beast::error_code ec;
  socket.non_blocking(true, ec);
  socket.write_some(asio::buffer(kBusy), ec);
  std::array<char, 4096> sink{};
  for (int i = 0; i < 16 && !ec; ++i) socket.read_some(asio::buffer(sink), ec);
  socket.shutdown(tcp::socket::shutdown_both, ec);
  socket.close(ec);
}

}  // namespace

struct HttpServer::Impl {
  Impl(HttpOptions o, const Dispatcher& d)
      : options(std::move(o)),
        dispatcher(d),
        host_check(asio::ip::make_address(options.host), options.allowed_hosts),
        limiter(options.max_connections, options.max_connections_per_client),
        io(static_cast<int>(options.io_threads)),
        acceptor(asio::make_strand(io)),
        accept_timer(acceptor.get_executor()),
        workers(options.worker_threads),
        signals(io, SIGINT, SIGTERM),
        shared{options, dispatcher, host_check, workers} {}

  void accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (!acceptor.is_open()) return;
      if (ec) return accept_after(backoff.after_failure(ec));
      backoff.after_success();
      admit(std::move(socket));
      accept();
    });
  }

  void accept_after(std::chrono::milliseconds delay) {
    if (delay.count() == 0) return accept();
    accept_timer.expires_after(delay);
    accept_timer.async_wait([this](beast::error_code ec) {
      if (ec || !acceptor.is_open()) return;
      accept();
    });
  }

  void admit(tcp::socket socket) {
    beast::error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    if (ec) return;  // already gone
    auto slot = limiter.try_acquire(peer.address().to_string());
    if (!slot) {
      note_refusal();
      return refuse_over_cap(socket);
    }
    socket.set_option(tcp::no_delay(true), ec);
    std::make_shared<Session>(std::move(socket), peer.address().to_string(), std::move(*slot),
                              shared)
        ->start();
  }

  // At warn, at most once per report period; never the client's address.
  void note_refusal() {
    ++refused_unreported;
    const auto now = std::chrono::steady_clock::now();
    if (last_refusal_report != std::chrono::steady_clock::time_point{} &&
        now - last_refusal_report < AcceptBackoff::kReportEvery) {
      return;
    }
    spdlog::warn(
        "connection caps ({} in total, {} per client): refused {} connection(s) since the last "
        "report, {} open",
        limiter.max_total(), limiter.max_per_client(), refused_unreported,
        limiter.open_connections());
    last_refusal_report = now;
    refused_unreported = 0;
  }

  // Declared before the I/O context and the workers: sessions destroyed with
  // their pending handlers still give their slots back to the limiter.
  HttpOptions options;
  const Dispatcher& dispatcher;
  HostCheck host_check;
  ConnectionLimiter limiter;
  asio::io_context io;
  tcp::acceptor acceptor;
  asio::steady_timer accept_timer;
  AcceptBackoff backoff;
  std::chrono::steady_clock::time_point last_refusal_report{};
  size_t refused_unreported = 0;
  asio::thread_pool workers;
  asio::signal_set signals;
  Shared shared;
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
    impl_->accept_timer.cancel();
  });
  impl_->io.stop();
}

}  // namespace tandor
