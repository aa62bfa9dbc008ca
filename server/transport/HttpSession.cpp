/*
 * Drives one connection through its requests: wait, read the header, judge it, read the body, run
 * the job and reply. Handlers run on the stream's executor, and m_phase tells stop() and late
 * completions where the session stands. Pending operations hold a shared_ptr to the session, which
 * keeps it alive until they finish. Bytes already in m_buffer are parsed before the socket is read
 * again, and database work goes to pools, which answer through the reply object.
 */
#include "server/transport/HttpSession.h"

#include "server/rpc/RpcHandler.h"
#include "server/transport/ConnectionRegistry.h"
#include "server/transport/FrontParts.h"
#include "server/transport/Health.h"
#include "server/transport/MemoryRelease.h"
#include "server/transport/ResponseHead.h"
#include "server/transport/WorkerPool.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>

#include <cstring>
#include <limits>

namespace server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr size_t kFirstRead = 4096;

std::string_view toStd(beast::string_view text)
{
    return {text.data(), text.size()};
}

// A fault of the request itself, worth an answer; anything else means the client is gone.
bool isBadRequest(const boost::system::error_code &ec)
{
    // bad_target merely serves to name Beast's HTTP error category. Timeouts and socket errors
    // belong to other categories and are not faults of the request.
    if (ec.category() != http::make_error_code(http::error::bad_target).category())
        return false;
    // These three are in the HTTP category too, but mean that the connection ended before or
    // within a message.
    return ec != http::error::end_of_stream && ec != http::error::partial_message &&
           ec != http::error::short_read;
}

RequestHead headOf(const http::request_parser<http::string_body> &parser)
{
    const auto &request = parser.get();
    RequestHead head;
    head.method = toStd(request.method_string());
    head.target = toStd(request.target());
    head.authorization = toStd(request[http::field::authorization]);
    // Left unset for a chunked body, whose length is not known in advance.
    if (const auto length = parser.content_length(); length && !parser.chunked())
        head.contentLength = *length;
    head.fieldCount = size_t(std::distance(request.begin(), request.end()));
    return head;
}

// The front's second look at the request's token, inside its transaction.
AccessCheck secondLook(const FrontParts &parts, const Admission &admission)
{
    if (!parts.stillAllowed)
        return {};
    // Both are captured by reference: the check may be called only while the job that owns
    // admission is still running.
    return [&parts, &admission](sql::Connection &db) {
        return parts.stillAllowed(db, admission.authorization);
    };
}

bool expectsContinue(const http::request_parser<http::string_body> &parser)
{
    return beast::iequals(parser.get()[http::field::expect], "100-continue");
}

}  // namespace

HttpSession::HttpSession(net::ip::tcp::socket socket, FrontParts &parts)
    : m_parts(parts), m_stream(std::move(socket)), m_queueTimer(m_stream.get_executor())
{}

HttpSession::~HttpSession()
{
    // The registry empties through this call, so HttpServer::run() waits until the last shared_ptr
    // to each session is released, not merely until its socket closes.
    m_parts.registry.remove(this);
}

void HttpSession::start(bool counted)
{
    std::shared_ptr<HttpSession> self = shared_from_this();
    if (!m_parts.registry.add(this, self, counted)) {
        m_phase = Phase::Closed;
        ErrorCode ignored;
        m_stream.socket().close(ignored);
        return;
    }
    net::dispatch(m_stream.get_executor(), [self, counted] {
        if (counted) {
            self->awaitRequest();
        } else {
            // readHeader() normally sets the start time, but a connection over the limit is
            // refused without reading a header.
            self->m_started = std::chrono::steady_clock::now();
            self->refuse(Refusal::TooManyConnections, false);
        }
    });
}

void HttpSession::stop()
{
    // Posted because stop() is called from other threads, while the session's state belongs to its
    // executor.
    net::post(m_stream.get_executor(), [self = shared_from_this()] { self->onStop(); });
}

void HttpSession::onStop()
{
    m_stopping = true;
    // A request being run or answered finishes first; finishRequest() then closes.
    if (m_phase != Phase::Running)
        closeNow();
}

void HttpSession::awaitRequest()
{
    m_phase = Phase::Idle;
    if (m_stopping)
        return closeNow();
    // Bytes of a next request may have come with the previous one. Waiting on the socket for them
    // could last until the idle timeout, as the client may have nothing more to send.
    if (m_buffer.size() > 0)
        return readHeader();
    m_stream.expires_after(m_parts.options.idleTimeout);
    m_stream.async_read_some(m_buffer.prepare(kFirstRead),
                             [self = shared_from_this()](const ErrorCode &ec, size_t read) {
                                 self->m_buffer.commit(read);
                                 if (ec)
                                     return self->closeNow();
                                 self->readHeader();
                             });
}

void HttpSession::readHeader()
{
    m_phase = Phase::Header;
    // Taken once the first bytes are in, so the idle wait of a keep-alive connection does not
    // count as time spent on the request.
    m_started = std::chrono::steady_clock::now();
    // Cleared so that a header that times out is not logged under the previous request's method
    // and target.
    m_method.clear();
    m_target.clear();
    // A Beast parser handles one message, so each request gets a new one.
    m_parser.emplace();
    m_parser->header_limit(kMaxHeaderBytes);
    // The size is judged with the route and the token once the header is in. (Not
    // boost::none: Beast 1.74 then takes every declared length for one over the limit.)
    m_parser->body_limit(std::numeric_limits<uint64_t>::max());
    if (ErrorCode ec; parseBuffered(ec, [this] { return m_parser->is_header_done(); }))
        return onHeader(ec);
    m_stream.expires_after(m_parts.options.headerTimeout);
    http::async_read_header(
        m_stream, m_buffer, *m_parser,
        [self = shared_from_this()](const ErrorCode &ec, size_t) { self->onHeader(ec); });
}

// A small request usually arrives whole with its first read: parsed here at once, it costs no
// further turn of the I/O threads (each a hand-over between them) and no timer.
bool HttpSession::parseBuffered(ErrorCode &ec, const std::function<bool()> &reached)
{
    // Returns true when the goal is reached or parsing failed, with ec telling which, and false
    // when the socket must supply more. put() stops at the end of the header: of 230 buffered
    // bytes with a 180-byte header, the call from readHeader() consumes 180 and the one from
    // readBody() the other 50.
    while (!reached()) {
        if (m_buffer.size() == 0)
            return false;
        const size_t used = m_parser->put(m_buffer.data(), ec);
        m_buffer.consume(used);
        if (ec == http::error::need_more) {
            // Running out of bytes is no failure here: the asynchronous read goes on with the same
            // parser, so the code is cleared.
            ec = {};
            return false;  // the rest comes from the socket, under its timeout
        }
        if (ec)
            return true;
    }
    return true;
}

void HttpSession::onHeader(const ErrorCode &ec)
{
    // stop() may have closed the session while this completion was on its way.
    if (m_phase == Phase::Closed)
        return;
    // The two limits are errors of the HTTP category as well, so they must be tested before
    // isBadRequest(), which would report them as malformed.
    if (ec == http::error::header_limit)
        return refuse(Refusal::HeadersTooLarge, false);
    if (ec == http::error::body_limit)
        return refuse(Refusal::BodyTooLarge, false);
    if (ec == beast::error::timeout)
        return cutOff();
    if (isBadRequest(ec))
        return refuse(Refusal::Malformed, false);
    if (ec)
        return closeNow();
    // Kept apart from the parser, which dispatch() destroys before the request is answered.
    m_method = toStd(m_parser->get().method_string());
    m_target = toStd(m_parser->get().target());
    admitHeader(bool(m_parts.reloadTokens));
}

void HttpSession::admitHeader(bool mayReloadTokens)
{
    Admission admission =
        admit(headOf(*m_parser), m_parts.rpcPath, m_parts.authenticate, mayReloadTokens);
    if (admission.route == Admission::Route::AfterTokenReload)
        return reloadTokensThenAdmit();
    // The connection can be kept only if the whole message has been consumed; otherwise the unread
    // body would be parsed as the next request's header.
    if (admission.route == Admission::Route::Refused)
        return refuse(admission.refusal, m_parser->is_done() && m_parser->keep_alive());
    // A chunked body declares no length that could be judged beforehand, so this limit applies
    // while it is being read.
    m_parser->body_limit(kMaxBodyBytes);
    // A client that has already sent its whole body needs no "100 Continue".
    if (!expectsContinue(*m_parser) || m_parser->is_done())
        return readBody(std::move(admission));
    m_stream.expires_after(m_parts.options.bodyTimeout);
    net::async_write(m_stream, net::buffer(kContinue, std::strlen(kContinue)),
                     [self = shared_from_this(), admission = std::move(admission)](
                         const ErrorCode &error, size_t) mutable {
                         if (error)
                             return self->closeNow();
                         self->readBody(std::move(admission));
                     });
}

// The stored tokens are read on a thread of their own, so the I/O thread goes on serving
// the other connections. Meanwhile no read or write of this one is pending: stop() closes it
// at once, and the header is not judged again.
void HttpSession::reloadTokensThenAdmit()
{
    m_parts.tokenReloads.submit(nullptr, [self = shared_from_this()] {
        self->m_parts.reloadTokens();
        // Goes back to the session's executor, since the parser and m_phase must not be touched
        // from the reload thread.
        net::post(self->m_stream.get_executor(), [self] {
            if (self->m_phase == Phase::Header)
                self->admitHeader(false);
        });
    });
}

void HttpSession::cutOff()
{
    // Logs the timeout but sends no reply: Beast closes the socket when a stream's timer expires.
    writeRequestLine(m_method, m_target, statusOf(Refusal::RequestTimeout), m_started,
                     noteOf(Refusal::RequestTimeout));
    closeNow();
}

void HttpSession::readBody(Admission admission)
{
    m_phase = Phase::Body;
    if (ErrorCode ec; parseBuffered(ec, [this] { return m_parser->is_done(); }))
        return onBody(ec, std::move(admission));
    m_stream.expires_after(m_parts.options.bodyTimeout);
    http::async_read(
        m_stream, m_buffer, *m_parser,
        [self = shared_from_this(), admission = std::move(admission)](
            const ErrorCode &ec, size_t) mutable { self->onBody(ec, std::move(admission)); });
}

void HttpSession::onBody(const ErrorCode &ec, Admission admission)
{
    if (m_phase == Phase::Closed)
        return;
    if (ec == http::error::body_limit)
        return refuse(Refusal::BodyTooLarge, false);
    if (ec == beast::error::timeout)
        return cutOff();
    if (isBadRequest(ec))
        return refuse(Refusal::Malformed, false);
    if (ec)
        return closeNow();
    dispatch(std::move(admission));
}

void HttpSession::dispatch(Admission admission)
{
    // Set before the job is submitted: from here on onStop() leaves the session open until the
    // request has been answered.
    m_phase = Phase::Running;
    m_keepAlive = m_parser->keep_alive();
    // The body and the keep-alive choice must be taken out before the parser is reset.
    std::string body = std::move(m_parser->get().body());
    m_parser.reset();
    m_reply = newReply(m_keepAlive);
    // Each request has its own ticket, shared by the timer and the pool, so an old timer
    // completion cannot expire a later request.
    m_ticket = std::make_shared<JobTicket>();
    m_queueTimer.expires_after(m_parts.options.maxQueueWait);
    m_queueTimer.async_wait([self = shared_from_this(), ticket = m_ticket](const ErrorCode &ec) {
        // An error means the wait was cancelled. Otherwise, with the default 10 seconds, a job
        // still queued by then expires and gets the refusal; if expire() returns false, the reply
        // is left to the job.
        if (!ec && ticket->expire())
            self->refuse(Refusal::QueueWaitExceeded, self->m_keepAlive);
    });
    if (admission.route == Admission::Route::Health) {
        m_parts.health.submit(m_ticket,
                              [reply = m_reply, &connections = m_parts.healthConnections] {
                                  const HealthReport health = checkHealth(connections);
                                  reply->setStatus(health.ok ? 200 : 503);
                                  reply->write(health.body);
                                  reply->finish({{}, 0, health.reason});
                              });
        return;
    }
    m_parts.workers.submit(
        m_ticket, [reply = m_reply, body = std::move(body), admission = std::move(admission),
                   &parts = m_parts]() mutable {
            // Measured now, because the body is emptied before the answer is used below.
            const bool large = body.size() >= kLargeRequestBytes;
            RequestNote note;
            bool cut = false;
            {
                const RpcOutcome outcome =
                    parts.rpc.handle(QByteArrayView(body.data(), qsizetype(body.size())),
                                     admission.user, *reply, secondLook(parts, admission));
                if (outcome.status != 200) {  // refused inside the transaction; nothing written
                    reply->setStatus(outcome.status);
                    reply->write(outcome.body);
                }
                // Copied out because outcome ends with this block. Together with emptying body,
                // that frees the request's data before the reply is finished and before
                // releaseAfterLargeRequest() runs.
                note = {outcome.method, outcome.code, outcome.logDetail};
                cut = outcome.cut;
                body = std::string();
            }
            if (cut)
                reply->cut(std::move(note));
            else
                reply->finish(std::move(note));
            if (large)
                releaseAfterLargeRequest();
        });
}

}  // namespace server
