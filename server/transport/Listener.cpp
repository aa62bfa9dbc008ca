#include "server/transport/Listener.h"

#include "server/transport/ConnectionRegistry.h"
#include "server/transport/FrontParts.h"
#include "server/transport/HttpSession.h"

#include <boost/asio/post.hpp>

namespace server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// The kernel cuts this to net.core.somaxconn; asking for more costs nothing.
constexpr int kBacklog = 65535;
// Out of descriptors or memory: wait a little instead of spinning on the same error.
constexpr auto kRetryAfter = std::chrono::milliseconds(50);
// Connections taken in at once, without waiting, after each one that was waited for. One
// accept per turn of the I/O threads' queue let a burst of 1,000 clients wait behind the
// requests of those already in, up to a second for the last ones.
constexpr int kAcceptBatch = 256;

}  // namespace

Listener::Listener(net::io_context &io, FrontParts &parts)
    : m_io(io),
      m_parts(parts),
      m_strand(net::make_strand(io)),
      m_acceptor(m_strand),
      m_retry(m_strand)
{}

int Listener::bind(const QString &host, int port)
{
    boost::system::error_code ec;
    tcp::resolver resolver(m_io);
    const auto found =
        resolver.resolve(host.toStdString(), std::to_string(port),
                         tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty())
        return -1;
    const tcp::endpoint endpoint = found.begin()->endpoint();
    m_acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        m_acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        m_acceptor.bind(endpoint, ec);
    if (!ec)
        m_acceptor.listen(kBacklog, ec);
    if (!ec)
        m_acceptor.non_blocking(true, ec);  // takeWaiting() must never block the strand
    if (ec) {
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
        return -1;
    }
    return m_acceptor.local_endpoint().port();
}

void Listener::start()
{
    net::post(m_strand, [self = shared_from_this()] { self->acceptNext(); });
}

void Listener::stop()
{
    net::post(m_strand, [self = shared_from_this()] {
        boost::system::error_code ignored;
        self->m_acceptor.close(ignored);
        self->m_retry.cancel();
    });
}

void Listener::acceptNext()
{
    if (!m_acceptor.is_open())
        return;
    m_acceptor.async_accept(
        net::make_strand(m_io),
        [self = shared_from_this()](const boost::system::error_code &ec, tcp::socket socket) {
            self->onAccept(ec, std::move(socket));
        });
}

void Listener::onAccept(const boost::system::error_code &ec, tcp::socket socket)
{
    if (ec == net::error::operation_aborted || !m_acceptor.is_open())
        return;
    if (ec == net::error::no_descriptors || ec == net::error::no_buffer_space ||
        ec == net::error::no_memory) {
        m_retry.expires_after(kRetryAfter);
        m_retry.async_wait([self = shared_from_this()](const boost::system::error_code &error) {
            if (!error)
                self->acceptNext();
        });
        return;
    }
    if (ec)  // the client gave up before it was taken in
        return acceptNext();
    serve(std::move(socket));
    takeWaiting();
    acceptNext();
}

void Listener::takeWaiting()
{
    for (int i = 0; i < kAcceptBatch; ++i) {
        tcp::socket socket(net::make_strand(m_io));
        boost::system::error_code ec;
        m_acceptor.accept(socket, ec);
        if (ec)  // none waiting (would_block), or an error the next async accept reports
            return;
        serve(std::move(socket));
    }
}

void Listener::serve(tcp::socket socket)
{
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const bool counted = m_parts.registry.countedConnections() < m_parts.options.maxConnections;
    std::make_shared<HttpSession>(std::move(socket), m_parts)->start(counted);
}

}  // namespace server
