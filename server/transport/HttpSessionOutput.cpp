// HttpSession's writing side: pieces of an answer in order, the log line, keep-alive, and
// closing without losing the answer.
#include "server/transport/FrontParts.h"
#include "server/transport/HttpSession.h"
#include "server/transport/ResponseHead.h"
#include "server/transport/WorkerPool.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <sys/socket.h>

#include <array>
#include <cstring>

namespace server {

namespace net = boost::asio;

namespace {

// A refused client may still be sending: what it sends is read and dropped for a while,
// so the answer is not lost to a reset, but never kept.
constexpr uint64_t kSmallDrain = 64 * 1024;
constexpr auto kShortDrain = std::chrono::seconds(2);
constexpr auto kLongDrain = std::chrono::seconds(30);
constexpr size_t kDrainRead = 64 * 1024;

// The socket as a plain descriptor, written without waiting: what the kernel takes now.
size_t sendWithoutWaiting(int socket, std::string_view head, std::string_view body)
{
    iovec parts[2] = {{const_cast<char *>(head.data()), head.size()},
                      {const_cast<char *>(body.data()), body.size()}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that could
    // end the process. A full send buffer and a real error both come back as 0.
    const ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    return sent > 0 ? size_t(sent) : 0;
}

}  // namespace

std::shared_ptr<StreamingReply> HttpSession::newReply(bool keepAlive)
{
    const int socket = m_stream.socket().native_handle();
    return std::make_shared<StreamingReply>(
        keepAlive,
        [self = shared_from_this()](OutputPiece piece) {
            // Pieces may come from a worker thread, so they are posted to the session's strand,
            // where m_output and m_phase can be touched without a lock. The captured pointer keeps
            // the session alive until then.
            net::post(self->m_stream.get_executor(), [self, piece = std::move(piece)]() mutable {
                self->queuePiece(std::move(piece));
            });
        },
        [socket](std::string_view head, std::string_view body) {
            return sendWithoutWaiting(socket, head, body);
        });
}

void HttpSession::refuse(Refusal refusal, bool keepAlive)
{
    if (m_reply) {
        m_reply->abandon();
        m_reply.reset();
    }
    m_phase = Phase::Running;
    keepAlive = keepAlive && !m_stopping;
    m_drainBudget = kSmallDrain;
    if (m_parser && m_parser->is_header_done() && !keepAlive) {
        // Has to be read before the parser is reset below. With 10 MiB still to come the budget is
        // 10 MiB; a chunked body declares nothing, counts as 0 and gets 64 KiB; the ceiling is 64
        // MiB plus 64 KiB.
        const uint64_t declared = m_parser->content_length_remaining().value_or(0);
        m_drainBudget = std::clamp(declared, kSmallDrain, kMaxBodyBytes + kSmallDrain);
    }
    m_parser.reset();
    const QByteArray body = bodyOf(refusal);
    OutputPiece piece;
    piece.status = statusOf(refusal);
    piece.head = responseHead(piece.status, size_t(body.size()), keepAlive);
    piece.body.assign(body.constData(), size_t(body.size()));
    piece.last = true;
    piece.keepAlive = keepAlive;
    piece.note = noteOf(refusal);
    queuePiece(std::move(piece));
}

void HttpSession::queuePiece(OutputPiece piece)
{
    if (m_phase == Phase::Closed)
        return;
    m_queueTimer.cancel();  // a worker took the request up, or it was refused
    // Nothing may be ahead of it: an empty last piece that overtook queued ones would finish the
    // request before their bytes were written.
    if (!m_writing && m_output.empty() && piece.size() == 0)  // it left from the worker
        return pieceSent(piece);
    m_output.push_back(std::move(piece));
    if (!m_writing)
        writeNext();
}

void HttpSession::writeNext()
{
    m_writing = true;
    // The buffers only point into this piece, so it stays at the front until onWritten() removes
    // it. Pieces pushed behind it do not move it, since a deque's push_back keeps references
    // valid.
    const OutputPiece &piece = m_output.front();
    const std::array<net::const_buffer, 3> buffers{
        net::buffer(piece.head), net::buffer(piece.body),
        net::buffer(piece.tail, std::strlen(piece.tail))};
    // The timeout starts anew for each piece, so it limits a stalled client, not the length of the
    // whole answer.
    m_stream.expires_after(m_parts.options.bodyTimeout);
    net::async_write(m_stream, buffers, [self = shared_from_this()](const ErrorCode &ec, size_t) {
        self->onWritten(ec);
    });
}

void HttpSession::onWritten(const ErrorCode &ec)
{
    m_writing = false;
    if (m_phase == Phase::Closed) {
        m_output.clear();
        return;
    }
    OutputPiece piece = std::move(m_output.front());
    // Removed before pieceSent(), which takes whatever is left in the queue as the next piece to
    // write.
    m_output.pop_front();
    if (ec) {
        writeRequestLine(m_method, m_target, piece.status, m_started,
                         {{}, {}, QStringLiteral("conexão encerrada antes do fim da resposta")});
        return closeNow();
    }
    pieceSent(piece);
}

void HttpSession::pieceSent(const OutputPiece &piece)
{
    if (m_reply)
        m_reply->sent(piece.size());
    if (piece.last)
        return finishRequest(piece);
    if (!m_output.empty())
        writeNext();
}

void HttpSession::finishRequest(const OutputPiece &last)
{
    m_reply.reset();
    m_ticket.reset();
    writeRequestLine(m_method, m_target, last.status, m_started, last.note);
    if (!last.keepAlive || m_stopping)
        return closeGracefully();
    awaitRequest();
}

void HttpSession::closeGracefully()
{
    m_phase = Phase::Draining;
    if (m_stopping)
        return closeNow();
    ErrorCode ignored;
    // Only the sending side ends here: the client sees the end of the answer while drain() goes on
    // reading. Closing with unread bytes would make TCP send a reset, which can destroy an answer
    // still on its way.
    m_stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    // Set once for the whole drain, not per read, so a client that trickles bytes does not extend
    // it.
    m_stream.expires_after(
        m_drainBudget > kSmallDrain
            ? std::min<std::chrono::milliseconds>(m_parts.options.bodyTimeout, kLongDrain)
            : kShortDrain);
    drain();
}

void HttpSession::drain()
{
    m_buffer.consume(m_buffer.size());
    m_stream.async_read_some(m_buffer.prepare(kDrainRead),
                             [self = shared_from_this()](const ErrorCode &ec, size_t read) {
                                 // With 65536 left, a read of 40000 leaves 25536 and a second such
                                 // read closes the connection.
                                 if (ec || read >= self->m_drainBudget)
                                     return self->closeNow();
                                 self->m_drainBudget -= read;
                                 self->drain();
                             });
}

void HttpSession::closeNow()
{
    if (m_phase == Phase::Closed)
        return;
    m_phase = Phase::Closed;
    // The reply is given up before the socket closes, because its direct write uses the bare
    // descriptor number, which the system may reuse after the close.
    if (m_reply) {
        m_reply->abandon();
        m_reply.reset();
    }
    if (m_ticket) {
        m_ticket->expire();  // a request still queued is not run for nobody
        m_ticket.reset();
    }
    m_queueTimer.cancel();
    ErrorCode ignored;
    m_stream.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    m_stream.close();
    // A write in progress still reads its buffers; onWritten() drops them.
    if (!m_writing)
        m_output.clear();
}

}  // namespace server
