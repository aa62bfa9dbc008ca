/*
 * Runs a small HTTP/1.1 peer on one background thread: the constructor binds and listens, then the
 * thread accepts a socket, reads requests off it and answers or drops them by mode until that
 * socket ends. Sockets are served one after another, so a second client waits until the first is
 * finished. Waits for input go through waitReadable, which watches m_stop, and that is how the
 * destructor gets the thread to end.
 */
#include "FaultServer.h"

#include "frame/wire/Rpc.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

int boundSocket(int *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The zeroed address leaves the port at 0, so the system picks a free one, and getsockname
    // reads it back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        throw std::runtime_error("bind failed");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

void sendAll(int fd, const std::string &data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        // A short send goes round again from the first unsent byte. MSG_NOSIGNAL turns a peer that
        // has closed into an error here instead of a SIGPIPE.
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

std::string response(int status, const std::string &reason, const std::string &body)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

size_t contentLength(const std::string &head)
{
    std::string lower;
    for (char c : head)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("content-length:");
    // The lower-case copy has the same offsets as head. The number starts 15 characters on, past
    // the name and its colon, and stoul skips the blank before it.
    return at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
}

}  // namespace

int closedPort()
{
    int port = 0;
    ::close(boundSocket(&port));
    return port;
}

FaultServer::FaultServer(Mode mode) : m_mode(mode)
{
    m_listener = boundSocket(&m_port);
    ::listen(m_listener, 8);
    m_thread = std::thread([this] { run(); });
}

FaultServer::~FaultServer()
{
    // Set before the join, since the thread sees it only at its next poll timeout, within about 20
    // ms.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

bool FaultServer::waitReadable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    while (!m_stop) {
        if (::poll(&p, 1, 20) > 0)
            return true;
    }
    return false;
}

void FaultServer::run()
{
    while (waitReadable(m_listener)) {
        const int fd = ::accept(m_listener, nullptr, nullptr);
        if (fd >= 0)
            serve(fd);
    }
}

bool FaultServer::readRequest(int fd, std::string &buffer, Request &request)
{
    size_t headEnd = std::string::npos;
    // Complete means head, the four bytes of the blank line and the announced body: a 100-byte
    // head with Content-Length 20 needs 124 bytes.
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos ||
           buffer.size() < headEnd + 4 + contentLength(buffer.substr(0, headEnd))) {
        char chunk[4096];
        if (!waitReadable(fd))
            return false;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, size_t(n));
    }
    request.head = buffer.substr(0, headEnd);
    const size_t length = contentLength(request.head);
    request.body = buffer.substr(headEnd + 4, length);
    // Bytes past this request stay in the buffer for the next one on the same socket.
    buffer.erase(0, headEnd + 4 + length);
    return true;
}

void FaultServer::serve(int fd)
{
    std::string buffer;
    Request request;
    bool open = true;
    while (open && readRequest(fd, buffer, request)) {
        if (request.head.rfind("GET /health", 0) == 0) {
            sendAll(fd, m_mode == Mode::HealthUnavailable
                            ? response(503, "Service Unavailable", "{\"status\":\"down\"}")
                            : response(200, "OK", "{\"status\":\"ok\",\"version\":\"fault\"}"));
            continue;
        }
        // Counted before the answer goes out, so a client that has its reply finds the call
        // already counted.
        ++m_calls;
        open = m_mode == Mode::Silent || m_mode == Mode::Status500 || m_mode == Mode::Garbage;
        answerCall(fd, request);
    }
    ::close(fd);
    // Raised only after the close, so a test that sees it change knows the socket is gone.
    ++m_closed;
}

void FaultServer::answerCall(int fd, const Request &request)
{
    switch (m_mode) {
        case Mode::Silent:
            while (waitReadable(fd)) {  // until the client gives up and closes
                char chunk[256];
                if (::recv(fd, chunk, sizeof chunk, 0) <= 0)
                    return;
            }
            return;
        case Mode::Status500:
            sendAll(fd, response(500, "Internal Server Error", ""));
            return;
        case Mode::Garbage:
            sendAll(fd, response(200, "OK", "<html>proxy</html>"));
            return;
        case Mode::AnswerThenClose: {
            const auto call = frame::rpc::parseRequest(
                QByteArrayView(request.body.data(), qsizetype(request.body.size())));
            // The result is the method's own name under the request's id, which lets the caller
            // check that the reply belongs to its call.
            const QByteArray reply = frame::rpc::writeResult(call.id, frame::Value(call.method));
            sendAll(fd, response(200, "OK", reply.toStdString()));
            return;
        }
        case Mode::CloseOnCall:
        case Mode::HealthUnavailable:
            return;
    }
}
