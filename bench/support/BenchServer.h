/*
 * Runs the HTTP server on a thread of its own for the lifetime of the object. The constructor
 * registers the methods, binds to a port the system picks and returns only once the server is
 * running, so port() can be used at once. The destructor stops the server before joining, since
 * run() holds the thread until then.
 */
#pragma once

#include "server/database/DatabaseUrl.h"
#include "server/methods/Methods.h"
#include "server/rpc/MethodTable.h"
#include "server/transport/HttpServer.h"

#include <QString>

#include <chrono>
#include <memory>
#include <thread>

// The real server in this process, with every method of this tree, on the database of
// `url` and a free loopback port.
class BenchServer
{
public:
    explicit BenchServer(const server::DatabaseUrl &url,
                         server::HttpOptions options = {.token = "bench-token"})
    {
        server::registerMethods(m_table);
        m_http = std::make_unique<server::HttpServer>(m_table, url, std::move(options));
        m_port = m_http->bind(QStringLiteral("127.0.0.1"), 0);
        m_thread = std::thread([this] { m_http->run(); });
        while (!m_http->isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BenchServer()
    {
        m_http->stop();
        m_thread.join();
    }
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;

    int port() const { return m_port; }

private:
    // Declared before m_http, so it is built first and destroyed last.
    server::MethodTable m_table;
    std::unique_ptr<server::HttpServer> m_http;
    std::thread m_thread;
    int m_port = 0;
};
