#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

struct LoadOptions
{
    int port = 0;
    int clients = 1;  // keep-alive connections, each sending its next request on the answer
    std::chrono::milliseconds duration{1000};
    // Zero: every client stops at the end of duration. Otherwise a client that has had no
    // answer by then goes on until its first one or until this long after the start, so a
    // slow machine stretches the run instead of leaving clients unanswered.
    std::chrono::milliseconds answerDeadline{0};
    std::string request;  // one whole HTTP request, sent again and again
    int threads = 2;      // of the generator itself
};

struct LoadResult
{
    uint64_t answers = 0;        // HTTP 200
    uint64_t answersInTime = 0;  // of those, the ones that came before the end of the run
    uint64_t failures = 0;       // other statuses, broken or refused connections
    int unanswered = 0;          // clients that got no 200 at all
    double seconds = 0;
    std::chrono::microseconds p50{0};
    std::chrono::microseconds p99{0};
    std::chrono::microseconds slowest{0};

    double perSecond() const { return seconds > 0 ? double(answersInTime) / seconds : 0; }
};

// Many keep-alive clients on loopback, on a few threads of their own, for a fixed time (or,
// with answerDeadline, until each has had an answer): every client sends, waits for the
// whole answer, records the round trip, and sends again. A client still waiting at the end
// gets a short grace, then is cut, so a run always ends.
LoadResult runLoad(const LoadOptions &options);

// A POST of body to the server's RPC path with keep-alive (and the token when not empty).
std::string rpcRequest(std::string_view body, std::string_view token);

// Lifts this process's open-file limit to its hard limit: a thousand clients and the
// server's side of their connections need two thousand descriptors.
void raiseFileLimit();

}  // namespace testsupport
