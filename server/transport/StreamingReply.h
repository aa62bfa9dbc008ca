#pragma once

#include "server/rpc/ReplySink.h"
#include "server/transport/RequestLog.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// One write of a connection: head, body and tail go out together, in order.
struct OutputPiece
{
    std::string head;  // status line and fields, or a chunk's size line
    std::string body;
    const char *tail = "";  // a chunk's line end, or the last chunk
    bool last = false;      // the answer ends with this piece
    int status = 200;       // for the log line, with the last piece
    bool keepAlive = true;  // with the last piece: the connection may take another request
    RequestNote note;       // with the last piece

    size_t size() const { return head.size() + body.size() + std::char_traits<char>::length(tail); }
};

// The answer to one request, written by a worker while the connection's I/O thread sends
// it. A body that stays under kChunkedFrom goes out whole with Content-Length; a longer one
// switches to chunked transfer coding, unless its length was told first (expectLength):
// it then goes out in plain pieces behind its Content-Length. At most kWindow bytes wait on the
// connection: the worker blocks in write() until the peer has read enough.
class StreamingReply final : public ReplySink
{
public:
    static constexpr size_t kChunkedFrom = size_t(256) * 1024;
    static constexpr size_t kWindow = size_t(1) * 1024 * 1024;

    // deliver hands a piece to the connection; it is called from the writing thread.
    using Deliver = std::function<void(OutputPiece)>;
    // sendNow, when given, writes what the socket takes at once from the writing thread and
    // returns how many bytes that was; a short answer then costs the connection's thread no
    // write. Only the one piece of a short answer goes this way, before anything is
    // delivered, while the connection leaves its socket alone for the worker's answer.
    using SendNow = std::function<size_t(std::string_view head, std::string_view body)>;
    StreamingReply(bool keepAlive, Deliver deliver, SendNow sendNow = {});

    // Worker side.
    void setStatus(int status);  // before the first write; 200 otherwise
    void write(QByteArrayView bytes) override;
    void expectLength(size_t bodyBytes) override;
    void finish(RequestNote note);
    // The answer cannot be ended validly (its producer failed after bytes had left): what
    // was written and not yet sent is dropped and the connection closes without the end of
    // the answer, so the client sees it broken instead of shorter.
    void cut(RequestNote note);

    // Connection side.
    void sent(size_t bytes);  // a piece has left
    void abandon();           // the connection is gone: what follows is dropped

private:
    void startChunked();
    void writeChunks(QByteArrayView bytes);
    void startWithLength();
    void writePlain(QByteArrayView bytes);
    void send(OutputPiece piece);

    const bool m_keepAlive;
    const Deliver m_deliver;
    const SendNow m_sendNow;
    int m_status = 200;
    bool m_chunked = false;
    std::optional<size_t> m_length;  // told before the first write
    bool m_withLength = false;       // the head with m_length has gone
    size_t m_bodyQueued = 0;         // body bytes handed on since then
    std::string m_pending;           // the body so far, until it is known to be short or long

    std::mutex m_mutex;
    std::condition_variable m_drained;
    size_t m_inFlight = 0;
    bool m_abandoned = false;
};

}  // namespace server
