/*
 * Passes a method's result to a sink between a reply's head and tail, buffering until kHoldBytes
 * are reached and then forwarding each piece directly.
 */
#include "server/rpc/ResultStream.h"

#include "frame/wire/Rpc.h"
#include "server/rpc/ReplySink.h"

namespace server {

ResultStream::ResultStream(ReplySink &sink, QByteArray id) : m_sink(sink), m_id(std::move(id)) {}

void ResultStream::write(QByteArrayView resultBytes)
{
    if (m_started) {
        m_sink.write(resultBytes);
        return;
    }
    if (m_held.isEmpty())
        m_held = frame::rpc::writeResultHead(m_id);  // never empty: held bytes mean a result
    m_held.append(resultBytes);
    if (m_held.size() >= kHoldBytes) {
        m_started = true;
        if (m_expected >= 0)
            m_sink.expectLength(size_t(frame::rpc::writeResultHead(m_id).size() + m_expected +
                                       frame::rpc::resultTail().size()));
        m_sink.write(m_held);
        m_held = QByteArray();
    }
}

void ResultStream::discard()
{
    // With the buffer empty, the next write puts the head in again.
    m_held = QByteArray();
    m_expected = -1;
}

void ResultStream::finish()
{
    // A short result leaves whole here; after an early start only the tail is left to send.
    m_held.append(frame::rpc::resultTail());
    m_started = true;
    m_sink.write(m_held);
    m_held = QByteArray();
}

}  // namespace server
