/*
 * Answers HTTP requests on a loopback port with one fixed JSON reply. The constructor binds the
 * acceptor, queues the first accept and then starts the threads that run the io_context. Each
 * accepted socket becomes an EchoSession that alternates between reading and answering until an
 * error occurs or the client does not want the connection kept. Pending handlers hold the shared
 * pointers that keep a session alive, so nothing else tracks sessions.
 */
#include "support/BeastEcho.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <thread>
#include <vector>

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

const std::string kReply =
    R"({"jsonrpc":"2.0","id":1,"result":{"$packet":{"fields":[{"name":"DTATUAL",)"
    R"("type":"datetime"}],"rows":[["2026-01-31T00:00:00.000"]]}}})";

// Must be owned by a shared_ptr before read() is called, or shared_from_this() throws.
class EchoSession final : public std::enable_shared_from_this<EchoSession>
{
public:
    explicit EchoSession(tcp::socket socket) : m_stream(std::move(socket)) {}

    void read()
    {
        // Clears the previous request's fields and body. m_buffer is left alone, as it may already
        // hold bytes of the next request.
        m_request = {};
        http::async_read(m_stream, m_buffer, m_request,
                         [self = shared_from_this()](const beast::error_code &ec, size_t) {
                             if (!ec)
                                 self->answer();
                         });
    }

private:
    void answer()
    {
        m_response = {http::status::ok, m_request.version()};
        m_response.set(http::field::content_type, "application/json; charset=utf-8");
        m_response.keep_alive(m_request.keep_alive());
        m_response.body() = kReply;
        // Sets Content-Length from the body, so it must come after the body is assigned; the
        // client needs it to find the reply's end on a kept connection.
        m_response.prepare_payload();
        http::async_write(m_stream, m_response,
                          [self = shared_from_this()](const beast::error_code &ec, size_t) {
                              if (!ec && self->m_response.keep_alive())
                                  self->read();
                          });
    }

    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    http::request<http::string_body> m_request;
    // A member because async_write uses it until its handler runs.
    http::response<http::string_body> m_response;
};

}  // namespace

struct BeastEcho::Impl
{
    net::io_context io;
    tcp::acceptor acceptor{net::make_strand(io)};
    std::vector<std::thread> threads;

    void accept()
    {
        // A strand per connection keeps one session's handlers from running at the same time on
        // several I/O threads.
        acceptor.async_accept(net::make_strand(io),
                              [this](const beast::error_code &ec, tcp::socket socket) {
                                  if (ec)
                                      return;
                                  socket.set_option(tcp::no_delay(true));
                                  std::make_shared<EchoSession>(std::move(socket))->read();
                                  accept();
                              });
    }
};

BeastEcho::BeastEcho(int ioThreads) : d(std::make_unique<Impl>())
{
    const tcp::endpoint endpoint(net::ip::address_v4::loopback(), 0);
    d->acceptor.open(endpoint.protocol());
    d->acceptor.set_option(net::socket_base::reuse_address(true));
    d->acceptor.bind(endpoint);
    d->acceptor.listen(65535);
    // Queued before the threads start, because run() returns at once when the io_context has no
    // work.
    d->accept();
    for (int i = 0; i < ioThreads; ++i)
        d->threads.emplace_back([this] { d->io.run(); });
}

BeastEcho::~BeastEcho()
{
    d->io.stop();
    for (std::thread &thread : d->threads)
        thread.join();
}

int BeastEcho::port() const
{
    return d->acceptor.local_endpoint().port();
}
