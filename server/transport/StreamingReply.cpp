/*
 * Turns the body a worker writes into pieces for the connection. Up to 256 KiB gathers in
 * m_pending, so finish() can send a short answer whole. Past that, write() switches for good to
 * plain pieces behind a told length, or to chunks. Each delivered piece passes send(), which
 * blocks while the window is full until sent() or abandon() wakes it. The mode flags and m_pending
 * have no lock and belong to the writing thread; m_mutex guards only m_inFlight and m_abandoned.
 */
#include "server/transport/StreamingReply.h"

#include "server/transport/ResponseHead.h"

#include <algorithm>

namespace server {

namespace {

// Pieces stay well under the window so the peer's reading and the worker's writing overlap.
constexpr size_t kPieceSize = StreamingReply::kWindow / 4;

// What is left of a piece once its first bytes have gone.
void dropSent(OutputPiece &piece, size_t sent)
{
    // With a 120-byte head and 150 bytes sent, the head goes entirely and 30 bytes come off the
    // body.
    const size_t fromHead = std::min(sent, piece.head.size());
    piece.head.erase(0, fromHead);
    piece.body.erase(0, std::min(sent - fromHead, piece.body.size()));
}

}  // namespace

StreamingReply::StreamingReply(bool keepAlive, Deliver deliver, SendNow sendNow)
    : m_keepAlive(keepAlive), m_deliver(std::move(deliver)), m_sendNow(std::move(sendNow))
{}

void StreamingReply::setStatus(int status)
{
    m_status = status;
}

void StreamingReply::write(QByteArrayView bytes)
{
    if (m_chunked) {
        writeChunks(bytes);
        return;
    }
    if (m_withLength) {
        writePlain(bytes);
        return;
    }
    // The limit is inclusive: a body of exactly 262144 bytes is still held here and goes out whole
    // in finish().
    if (m_pending.size() + size_t(bytes.size()) <= kChunkedFrom) {
        m_pending.append(bytes.data(), size_t(bytes.size()));
        return;
    }
    if (m_length && *m_length > kChunkedFrom) {
        startWithLength();
        writePlain(bytes);
        return;
    }
    startChunked();
    writeChunks(bytes);
}

void StreamingReply::expectLength(size_t bodyBytes)
{
    // Ignored once a byte is held or a head has gone, as the mode may already be settled by then.
    if (!m_chunked && !m_withLength && m_pending.empty())
        m_length = bodyBytes;
}

void StreamingReply::finish(RequestNote note)
{
    if (m_withLength && m_bodyQueued != *m_length) {
        // Not the length it said: the client must not take what it got for the answer.
        note.detail = QStringLiteral("resposta interrompida: tamanho diferente do anunciado");
        cut(std::move(note));
        return;
    }
    OutputPiece piece;
    if (m_withLength) {
        piece.body = std::move(m_pending);  // the body's last bytes, held until now
    } else if (m_chunked) {
        piece.tail = kLastChunk;
    } else {
        // The head states the size really held, whatever expectLength() was told.
        piece.head = responseHead(m_status, m_pending.size(), m_keepAlive);
        piece.body = std::move(m_pending);
        if (m_sendNow)
            dropSent(piece, m_sendNow(piece.head, piece.body));
    }
    // Sent even when sendNow took every byte, because this piece also tells the connection that
    // the answer has ended.
    piece.last = true;
    piece.keepAlive = m_keepAlive;
    piece.note = std::move(note);
    send(std::move(piece));
}

void StreamingReply::cut(RequestNote note)
{
    // The closing piece is empty, so it adds nothing to the window and passes even when that is
    // full.
    m_pending = std::string();
    OutputPiece piece;
    piece.last = true;
    piece.keepAlive = false;
    piece.note = std::move(note);
    send(std::move(piece));
}

void StreamingReply::startChunked()
{
    m_chunked = true;
    OutputPiece head;
    head.head = responseHead(m_status, std::nullopt, m_keepAlive);
    send(std::move(head));
    const std::string pending = std::move(m_pending);
    m_pending = std::string();
    writeChunks(QByteArrayView(pending.data(), qsizetype(pending.size())));
}

void StreamingReply::startWithLength()
{
    m_withLength = true;
    OutputPiece head;
    // m_pending holds at most kChunkedFrom bytes and *m_length is larger, so this first piece can
    // never complete the body.
    head.head = responseHead(m_status, *m_length, m_keepAlive);
    head.body = std::move(m_pending);
    m_pending = std::string();
    m_bodyQueued = head.body.size();
    send(std::move(head));
}

void StreamingReply::writePlain(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qsizetype size = std::min(bytes.size(), qsizetype(kPieceSize));
        m_bodyQueued += size_t(size);
        // With a length of 600000 and 500000 queued, a write of 100000 is held. A further 10 bytes
        // are held too, and anything after that is only counted, so m_pending stays bounded and
        // finish() still sees the mismatch and cuts.
        if (m_bodyQueued >= *m_length) {
            // The end is held until finish() knows the length held: a longer body then
            // never looks like a whole answer to the client.
            if (m_bodyQueued - size_t(size) <= *m_length)
                m_pending.append(bytes.data(), size_t(size));
            bytes = bytes.sliced(size);
            continue;
        }
        OutputPiece piece;
        piece.body.assign(bytes.data(), size_t(size));
        send(std::move(piece));
        bytes = bytes.sliced(size);
    }
}

void StreamingReply::writeChunks(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qsizetype size = std::min(bytes.size(), qsizetype(kPieceSize));
        OutputPiece piece;
        piece.head = chunkSizeLine(size_t(size));
        piece.body.assign(bytes.data(), size_t(size));
        piece.tail = kChunkEnd;
        send(std::move(piece));
        bytes = bytes.sliced(size);
    }
}

void StreamingReply::send(OutputPiece piece)
{
    piece.status = m_status;
    const size_t size = piece.size();
    {
        std::unique_lock lock(m_mutex);
        // An empty connection takes a piece of any size; otherwise one larger than the window
        // would wait forever. Head and tail count too, so three full chunks fit and a fourth
        // waits.
        m_drained.wait(
            lock, [&] { return m_abandoned || m_inFlight == 0 || m_inFlight + size <= kWindow; });
        if (m_abandoned)
            return;
        m_inFlight += size;
    }
    // Delivered without the lock, so sent() can run meanwhile. The bytes were counted beforehand,
    // so it never subtracts a piece not yet added.
    m_deliver(std::move(piece));
}

void StreamingReply::sent(size_t bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        // Clamped, since going below zero would wrap the unsigned count and block the writer.
        m_inFlight -= std::min(bytes, m_inFlight);
    }
    m_drained.notify_all();
}

void StreamingReply::abandon()
{
    {
        const std::lock_guard lock(m_mutex);
        m_abandoned = true;
    }
    m_drained.notify_all();
}

}  // namespace server
