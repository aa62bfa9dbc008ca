#pragma once

#include <memory>

// The bare side of the load comparison: a Boost.Beast server on loopback, with the same
// number of I/O threads as the real front, that answers every request at once with a
// fixed reply shaped like getParametros' (no workers, no database, no JSON parsing).
class BeastEcho final
{
public:
    explicit BeastEcho(int ioThreads);
    ~BeastEcho();
    BeastEcho(const BeastEcho &) = delete;
    BeastEcho &operator=(const BeastEcho &) = delete;

    int port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
