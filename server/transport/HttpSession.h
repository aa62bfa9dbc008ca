#pragma once

#include "server/transport/RequestAdmission.h"
#include "server/transport/StreamingReply.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace server {

struct FrontParts;
class JobTicket;

// One client connection, on its own strand. It reads a request's header, settles route,
// size and token before the body, reads the body, queues the request to a worker and
// writes what the worker answers; then it waits for the next request or closes. Waiting
// for a request costs a socket, never a thread.
class HttpSession final : public std::enable_shared_from_this<HttpSession>
{
public:
    HttpSession(boost::asio::ip::tcp::socket socket, FrontParts &parts);
    ~HttpSession();
    HttpSession(const HttpSession &) = delete;
    HttpSession &operator=(const HttpSession &) = delete;

    // counted false: the connection is over the limit; it gets 503 and is closed.
    void start(bool counted);
    // From any thread: the request in progress is answered, then the connection closes;
    // an idle or still-arriving one closes at once.
    void stop();

private:
    // Running: a worker has the request. Until the answer's first piece arrives on the
    // strand, nothing here touches the socket (no read or write is pending, stop() waits),
    // which is what lets the worker write a short answer to it directly.
    enum class Phase { Idle, Header, Body, Running, Draining, Closed };
    using ErrorCode = boost::system::error_code;
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    // Reading, in HttpSession.cpp.
    void awaitRequest();
    void readHeader();
    // Feeds the parser what the buffer holds until `reached`; false when it needs more bytes
    // (ec clear), true when it got there or failed (ec set).
    bool parseBuffered(ErrorCode &ec, const std::function<bool()> &reached);
    void onHeader(const ErrorCode &ec);
    void admitHeader(bool mayReloadTokens);
    void reloadTokensThenAdmit();
    void readBody(Admission admission);
    void onBody(const ErrorCode &ec, Admission admission);
    void cutOff();  // too slow: the stream closed itself at the timeout
    void dispatch(Admission admission);
    void onStop();

    // Writing and closing, in HttpSessionOutput.cpp.
    void refuse(Refusal refusal, bool keepAlive);
    std::shared_ptr<StreamingReply> newReply(bool keepAlive);
    void queuePiece(OutputPiece piece);
    void writeNext();
    void onWritten(const ErrorCode &ec);
    void pieceSent(const OutputPiece &piece);
    void finishRequest(const OutputPiece &last);
    void closeGracefully();
    void drain();
    void closeNow();

    FrontParts &m_parts;
    boost::beast::tcp_stream m_stream;
    boost::beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    boost::asio::steady_timer m_queueTimer;
    std::deque<OutputPiece> m_output;
    std::shared_ptr<StreamingReply> m_reply;
    std::string m_method;  // of the request in progress, for its log line
    std::string m_target;
    std::chrono::steady_clock::time_point m_started;
    std::shared_ptr<JobTicket> m_ticket;  // of the request queued or running
    uint64_t m_drainBudget = 64 * 1024;   // bytes still read and dropped before closing
    Phase m_phase = Phase::Idle;
    bool m_keepAlive = false;  // the request in progress allows another after it
    bool m_writing = false;
    bool m_stopping = false;
};

}  // namespace server
