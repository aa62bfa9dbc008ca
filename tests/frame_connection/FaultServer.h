#pragma once

#include <atomic>
#include <string>
#include <thread>

// A loopback HTTP peer that answers the health check like the application server and
// then fails the calls in one chosen way. It stands in for the server only to provoke
// faults the real one never shows (dying mid-call, silence, broken answers).
class FaultServer final
{
public:
    enum class Mode {
        CloseOnCall,        // reads the call, then closes the socket without answering
        Silent,             // reads the call and never answers
        Status500,          // answers the call with HTTP 500
        Garbage,            // answers the call with a body that is not JSON-RPC
        HealthUnavailable,  // the health check answers 503
        AnswerThenClose,    // answers the call, then closes the kept-alive socket
    };

    explicit FaultServer(Mode mode);
    ~FaultServer();
    FaultServer(const FaultServer &) = delete;
    FaultServer &operator=(const FaultServer &) = delete;

    int port() const { return m_port; }
    int callsReceived() const { return m_calls; }  // complete POST requests read
    int socketsClosed() const { return m_closed; }

private:
    struct Request
    {
        std::string head;
        std::string body;
    };

    void run();
    void serve(int fd);
    bool readRequest(int fd, std::string &buffer, Request &request);
    bool waitReadable(int fd);
    void answerCall(int fd, const Request &request);

    Mode m_mode;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_calls{0};
    std::atomic<int> m_closed{0};
    std::thread m_thread;
};

// A loopback port with nothing listening on it.
int closedPort();
