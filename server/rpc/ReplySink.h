#pragma once

#include <QByteArrayView>

namespace server {

// Where a reply body goes, piece by piece, so a long answer never has to sit whole in memory.
// write() may block while the peer reads slowly: the HTTP front bounds what it holds per
// connection and lets the worker go on only as the bytes leave.
class ReplySink
{
public:
    virtual ~ReplySink() = default;
    virtual void write(QByteArrayView bytes) = 0;
    // Before the first write: the body will be exactly this long, so a long one may go out
    // with its length instead of in chunks. A sink may ignore it.
    virtual void expectLength(size_t bodyBytes) { (void)bodyBytes; }
};

}  // namespace server
