#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <QString>

#include <memory>

namespace server {

struct FrontParts;

// The listening socket and its accept loop, on a strand of its own so a burst of new
// connections is taken in as fast as the kernel hands them over.
class Listener final : public std::enable_shared_from_this<Listener>
{
public:
    Listener(boost::asio::io_context &io, FrontParts &parts);

    // port 0 picks a free one; returns the bound port, or -1 when the address is taken.
    int bind(const QString &host, int port);
    void start();
    void stop();  // from any thread

private:
    void acceptNext();
    void onAccept(const boost::system::error_code &ec, boost::asio::ip::tcp::socket socket);
    void takeWaiting();  // the connections the kernel holds now, without waiting
    void serve(boost::asio::ip::tcp::socket socket);

    boost::asio::io_context &m_io;
    FrontParts &m_parts;
    boost::asio::strand<boost::asio::io_context::executor_type> m_strand;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_retry;
};

}  // namespace server
