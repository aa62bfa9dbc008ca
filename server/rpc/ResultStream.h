#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace server {

class ReplySink;

// A call's result written as the method makes it, behind the reply's envelope. The first
// bytes are held until there are kHoldBytes of them: a short answer, or a method that fails
// early, has then sent nothing, and its error can still be answered cleanly. Once bytes
// have left, a failure can only cut the answer short (the front closes the connection), so
// the client sees a broken answer rather than a shorter valid one.
class ResultStream final
{
public:
    static constexpr qsizetype kHoldBytes = 64 * 1024;

    ResultStream(ReplySink &sink, QByteArray id);

    // Before the first write: the result will be exactly this long (a list kept in memory).
    // The whole reply's length is told to the sink once bytes leave.
    void expectResultLength(qsizetype resultBytes) { m_expected = resultBytes; }
    void write(QByteArrayView resultBytes);  // the next bytes of the result's wire form
    // The method wrote its result here.
    bool holdsResult() const { return m_started || !m_held.isEmpty(); }
    bool started() const { return m_started; }  // some bytes went to the sink
    void discard();                             // forgets what is held, before anything was sent
    void finish();                              // the rest and the envelope's end

private:
    ReplySink &m_sink;
    QByteArray m_id;
    QByteArray m_held;
    qsizetype m_expected = -1;  // the result's length when known
    bool m_started = false;
};

}  // namespace server
