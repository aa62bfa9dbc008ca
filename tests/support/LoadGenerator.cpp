/*
 * Generates HTTP load on loopback and measures the round trips. runLoad() creates the clients on
 * one io_context and runs it on several threads; each client connects, then loops through send,
 * receive and record, reconnecting after a failure or when the server ends the connection. A
 * client's handlers share one strand, so its state needs no lock. The run ends when the last
 * client finishes or when the cut-off timer closes the rest, and the figures are gathered only
 * after the threads are joined.
 */
#include "tests/support/LoadGenerator.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// Added to the later of the run's end and the answer deadline before clients are cut.
constexpr auto kGrace = std::chrono::seconds(3);
// A pause between attempts, so that a server refusing connections is not hammered in a tight loop.
constexpr auto kReconnectAfter = std::chrono::milliseconds(10);

class LoadClient final : public std::enable_shared_from_this<LoadClient>
{
public:
    // The request is kept by reference and must outlive the client. Taking the later of the two
    // times covers an answerDeadline of zero: the deadline then equals the start and is lifted to
    // the end of the run.
    LoadClient(net::io_context &io, const tcp::endpoint &server, const std::string &request,
               Clock::time_point until, Clock::time_point deadline, std::function<void()> done)
        : m_onFinished(std::move(done)),
          m_strand(net::make_strand(io)),
          m_socket(m_strand),
          m_retry(m_strand),
          m_server(server),
          m_request(request),
          m_until(until),
          m_deadline(std::max(until, deadline))
    {
        m_latencies.reserve(4096);
    }

    // Separate from the constructor, because shared_from_this() needs a shared_ptr that already
    // owns the object.
    void start()
    {
        net::post(m_strand, [self = shared_from_this()] { self->connect(); });
    }
    void cut()
    {
        // Called from the timer's handler, outside this client's strand, hence the post.
        net::post(m_strand, [self = shared_from_this()] {
            // Set before the socket is closed, so that the aborted operation reaches fail() and is
            // neither counted nor retried.
            self->m_done = true;
            boost::system::error_code ignored;
            self->m_socket.close(ignored);
            self->m_retry.cancel();
        });
    }

    const std::vector<uint32_t> &latencies() const { return m_latencies; }
    uint64_t failures() const { return m_failures; }
    uint64_t answersInTime() const { return m_inTime; }

private:
    void connect()
    {
        m_socket.async_connect(m_server, [self = shared_from_this()](const auto &ec) {
            if (ec)
                return self->fail();
            // Without this, the system could hold back small writes and the delay would show up in
            // the latencies.
            self->m_socket.set_option(tcp::no_delay(true));
            self->send();
        });
    }

    void send()
    {
        if (m_done || over())
            return finish();
        // The clock starts once the connection stands, so connecting is not part of the round
        // trip.
        m_sent = Clock::now();
        net::async_write(m_socket, net::buffer(m_request),
                         [self = shared_from_this()](const auto &ec, size_t) {
                             if (ec)
                                 return self->fail();
                             self->receive();
                         });
    }

    void receive()
    {
        // Each read gets a fresh message. The buffer stays, since it may already hold bytes that
        // follow the previous answer.
        m_answer = {};
        http::async_read(m_socket, m_buffer, m_answer,
                         [self = shared_from_this()](const auto &ec, size_t) {
                             if (ec)
                                 return self->fail();
                             self->record();
                         });
    }

    void record()
    {
        if (m_answer.result_int() == 200) {
            const auto spent =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_sent);
            m_latencies.push_back(uint32_t(spent.count()));
            // A late answer still counts in the latencies but not in the rate.
            m_inTime += Clock::now() <= m_until ? 1 : 0;
        } else {
            ++m_failures;
        }
        if (!m_answer.keep_alive())
            return reconnect();
        send();
    }

    void fail()
    {
        if (m_done)
            return;
        ++m_failures;
        reconnect();
    }

    void reconnect()
    {
        boost::system::error_code ignored;
        m_socket.close(ignored);
        // Leftover bytes belong to the closed connection and would corrupt the parsing of the next
        // answer.
        m_buffer.clear();
        if (over())
            return finish();
        m_retry.expires_after(kReconnectAfter);
        m_retry.async_wait([self = shared_from_this()](const auto &ec) {
            // Checks m_done as well, because the wait may have completed just before cut()
            // cancelled the timer.
            if (!ec && !self->m_done)
                self->connect();
        });
    }

    // A client without an answer yet stays on past the run's end, up to the deadline.
    bool over() const
    {
        // With a duration of 1 s and a deadline of 5 s, a client whose first answer comes at 3 s
        // stops then, and one without any stops at 5 s. This is tested only between requests; a
        // client stuck in a read is ended by the cut-off.
        const Clock::time_point now = Clock::now();
        return now >= m_deadline || (now >= m_until && !m_latencies.empty());
    }

    void finish()
    {
        // Reports at most once per client, and not at all after cut(), so the count of running
        // clients stays right.
        if (!m_done)
            m_onFinished();
        m_done = true;
        boost::system::error_code ignored;
        m_socket.close(ignored);
    }

    const std::function<void()> m_onFinished;
    // Declared before the socket and the timer, which are constructed from it; members are
    // initialised in declaration order.
    net::strand<net::io_context::executor_type> m_strand;
    tcp::socket m_socket;
    net::steady_timer m_retry;
    const tcp::endpoint m_server;
    const std::string &m_request;
    const Clock::time_point m_until;
    const Clock::time_point m_deadline;
    boost::beast::flat_buffer m_buffer;
    http::response<http::string_body> m_answer;
    Clock::time_point m_sent;
    std::vector<uint32_t> m_latencies;
    uint64_t m_failures = 0;
    uint64_t m_inTime = 0;
    bool m_done = false;
};

// Expects ascending input and takes the element at q times the size, rounded down. Ten samples
// give index 5 for 0.50 and index 9 for 0.99; the clamp keeps q = 1 on the last element.
std::chrono::microseconds quantile(std::vector<uint32_t> &sorted, double q)
{
    if (sorted.empty())
        return {};
    const size_t at = std::min(sorted.size() - 1, size_t(q * double(sorted.size())));
    return std::chrono::microseconds(sorted[at]);
}

}  // namespace

LoadResult runLoad(const LoadOptions &options)
{
    net::io_context io;
    const tcp::endpoint server(net::ip::address_v4::loopback(), uint16_t(options.port));
    const Clock::time_point started = Clock::now();
    const Clock::time_point until = started + options.duration;
    const Clock::time_point deadline = started + options.answerDeadline;
    // With a duration of 1 s and no answer deadline this fires 4 s after the start.
    net::steady_timer cutOff(net::make_strand(io), std::max(until, deadline) + kGrace);
    // The last client to finish ends the run at once instead of at the cut-off.
    std::atomic<int> running{options.clients};
    // Clients call this from different threads, hence the atomic counter. The cancel is posted to
    // the timer's own strand, because a timer must not be used from two threads at once.
    const auto finished = [&running, &cutOff] {
        if (--running == 0)
            net::post(cutOff.get_executor(), [&cutOff] { cutOff.cancel(); });
    };
    std::vector<std::shared_ptr<LoadClient>> clients;
    for (int i = 0; i < options.clients; ++i) {
        clients.push_back(
            std::make_shared<LoadClient>(io, server, options.request, until, deadline, finished));
        clients.back()->start();
    }
    // No thread runs the io_context yet, so this wait is in place before a client can finish and
    // cancel it. The error code is ignored: after a cancel the clients are already done and
    // cutting them changes nothing.
    cutOff.async_wait([&clients](const auto &) {
        for (const auto &client : clients)
            client->cut();
    });
    std::vector<std::thread> threads;
    // At least one thread, or no handler would ever run. run() returns when no work is left.
    for (int i = 0; i < std::max(1, options.threads); ++i)
        threads.emplace_back([&io] { io.run(); });
    for (std::thread &thread : threads)
        thread.join();

    LoadResult result;
    // The planned duration, not the elapsed time, to match answersInTime, which stops counting at
    // the same point.
    result.seconds = std::chrono::duration<double>(options.duration).count();
    std::vector<uint32_t> all;
    for (const auto &client : clients) {
        all.insert(all.end(), client->latencies().begin(), client->latencies().end());
        result.failures += client->failures();
        result.answersInTime += client->answersInTime();
        result.unanswered += client->latencies().empty() ? 1 : 0;
    }
    result.answers = all.size();
    // Both quantile() and the back() used for the slowest answer rely on this order.
    std::sort(all.begin(), all.end());
    result.p50 = quantile(all, 0.50);
    result.p99 = quantile(all, 0.99);
    result.slowest =
        all.empty() ? std::chrono::microseconds{} : std::chrono::microseconds(all.back());
    return result;
}

std::string rpcRequest(std::string_view body, std::string_view token)
{
    // HTTP/1.1 connections persist by default, so keep-alive needs no header of its own.
    std::string request = "POST /rpc/Vtr80900.rdmParamFiscCent HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty())
        request.append("Authorization: Bearer ").append(token).append("\r\n");
    request.append("Content-Type: application/json; charset=utf-8\r\nContent-Length: ");
    request.append(std::to_string(body.size())).append("\r\n\r\n").append(body);
    return request;
}

void raiseFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        // A process may raise its soft limit up to the hard one without privileges. If the call
        // fails, the old limit simply stays.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace testsupport
