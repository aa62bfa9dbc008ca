#pragma once

#include <QByteArray>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// One raw loopback TCP connection for the cases a well-behaved HTTP client cannot make:
// half-sent headers, bodies that never come, bytes trickling in, answers never read.
// Every wait is bounded.
class TcpPeer final
{
public:
    // receiveBuffer > 0 shrinks the socket's receive buffer, so the server's writes to this
    // peer fill up quickly when it does not read.
    explicit TcpPeer(int port, int receiveBuffer = 0);
    ~TcpPeer();
    TcpPeer(const TcpPeer &) = delete;
    TcpPeer &operator=(const TcpPeer &) = delete;

    bool connected() const { return m_fd >= 0; }

    // False once the server has closed or reset the connection (or the send timed out).
    bool send(std::string_view bytes);

    struct Answer
    {
        int status = 0;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;                            // chunked coding removed
        std::string header(const std::string &name) const;
    };
    // The next whole answer, skipping "100 Continue"; empty when the connection ended or
    // the time ran out first.
    std::optional<Answer> read(std::chrono::milliseconds timeout);
    // Whether the first bytes of an answer arrive within the time; they are kept for read.
    bool firstBytesWithin(std::chrono::milliseconds timeout);
    // Whether a 100 Continue arrives within the time (nothing else is read).
    bool readContinue(std::chrono::milliseconds timeout);
    // Whether the server ends the connection within the time; what it sends is dropped.
    bool closedWithin(std::chrono::milliseconds timeout);

    void close();

private:
    // Appends what arrives within the time; false on end of connection or timeout.
    bool receive(std::chrono::steady_clock::time_point deadline);

    int m_fd = -1;
    std::string m_received;
};

// A request head for the server's RPC path, with the given extra header lines.
std::string rpcHead(std::string_view extraLines);

}  // namespace testsupport
