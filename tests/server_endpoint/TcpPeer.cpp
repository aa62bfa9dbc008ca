/*
 * Drives one blocking IPv4 loopback socket by hand and turns what comes back into parsed HTTP
 * answers. Received bytes collect in m_received, which read, firstBytesWithin and readContinue
 * share: receive appends to it, and only a complete parse or a matched 100 Continue removes bytes.
 * A wait that runs out therefore loses nothing, and a later call starts again from the same bytes.
 * closedWithin is the exception, because it reads straight from the socket and discards.
 */
#include "tests/server_endpoint/TcpPeer.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace testsupport {

namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;

TcpPeer::TcpPeer(int port, int receiveBuffer)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connect because TCP settles its window scaling during the handshake. Zero leaves
    // the system default.
    if (receiveBuffer > 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close();
        return;
    }
    // Without this, Nagle's algorithm could hold back small writes and merge them, and a test that
    // trickles bytes would not control when they leave.
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const timeval sendTimeout{5, 0};  // a server that stopped reading fails the send
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
}

TcpPeer::~TcpPeer()
{
    close();
}

void TcpPeer::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool TcpPeer::send(std::string_view bytes)
{
    while (m_fd >= 0 && !bytes.empty()) {
        // The kernel may take only part of the bytes, so the loop sends the rest. MSG_NOSIGNAL
        // turns a write to a closed connection into an error return; otherwise SIGPIPE would end
        // the test process.
        const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(size_t(sent));
    }
    return m_fd >= 0;
}

bool TcpPeer::receive(Clock::time_point deadline)
{
    if (m_fd < 0)
        return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd wait{m_fd, POLLIN, 0};
    // Less than a whole millisecond left truncates to 0 and counts as a timeout.
    if (left.count() <= 0 || ::poll(&wait, 1, int(left.count())) <= 0)
        return false;
    char buffer[65536];
    const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (got <= 0)
        return false;
    m_received.append(buffer, size_t(got));
    return true;
}

std::optional<TcpPeer::Answer> TcpPeer::read(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // Each pass parses from the start of m_received with a fresh parser, so bytes left by an
        // earlier timeout are parsed again in full.
        http::response_parser<http::string_body> parser;
        // Beast's default body limit would reject large answers.
        parser.body_limit(std::numeric_limits<uint64_t>::max());
        boost::system::error_code ec;
        size_t used = 0;
        while (!parser.is_done()) {
            const size_t taken = parser.put(
                boost::asio::buffer(m_received.data() + used, m_received.size() - used), ec);
            used += taken;
            // Both cases mean the parser cannot go on with the bytes at hand. Bytes it has taken
            // stay counted in used, so the next put starts after them.
            if (ec == http::error::need_more || (!ec && taken == 0)) {
                if (!receive(deadline))
                    return std::nullopt;
                continue;
            }
            if (ec)
                return std::nullopt;
        }
        // Bytes past this answer stay for the next read.
        m_received.erase(0, used);
        const auto &message = parser.get();
        if (message.result_int() == 100)
            continue;
        Answer answer;
        answer.status = int(message.result_int());
        for (const auto &field : message) {
            std::string name(field.name_string());
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            // A repeated header name keeps only its last value.
            answer.headers[name] = std::string(field.value());
        }
        answer.body = message.body();
        return answer;
    }
}

bool TcpPeer::firstBytesWithin(std::chrono::milliseconds timeout)
{
    return !m_received.empty() || receive(Clock::now() + timeout);
}

bool TcpPeer::readContinue(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    // Waits for 25 bytes, the length of the expected text. Anything different stays in m_received
    // for read to parse.
    while (m_received.size() < kContinue.size()) {
        if (!receive(deadline))
            return false;
    }
    if (std::string_view(m_received).substr(0, kContinue.size()) != kContinue)
        return false;
    m_received.erase(0, kContinue.size());
    return true;
}

bool TcpPeer::closedWithin(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (m_fd < 0)
            return true;
        pollfd wait{m_fd, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // At least 1 ms, so that a remainder truncated to 0 does not make the loop spin.
        if (::poll(&wait, 1, int(std::max<qint64>(1, left.count()))) <= 0)
            continue;
        char buffer[65536];
        // A reset counts as closed, just like an orderly end.
        if (::recv(m_fd, buffer, sizeof buffer, 0) <= 0)
            return true;
    }
    return false;
}

std::string TcpPeer::Answer::header(const std::string &name) const
{
    // The lookup is exact and names are stored in lower case, so ask for "content-type", not
    // "Content-Type".
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

// Each extra line must bring its own CRLF, since the one appended here is the blank line that ends
// the head. A body's length or coding has to be among the extra lines.
std::string rpcHead(std::string_view extraLines)
{
    std::string head = "POST /rpc/Vtr80900.rdmParamFiscCent HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    head.append(extraLines);
    head.append("\r\n");
    return head;
}

}  // namespace testsupport
