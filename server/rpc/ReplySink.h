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
};

}  // namespace server
