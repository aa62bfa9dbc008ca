// GetRegra of 100,000 rules: the server's peak resident size while one client reads the
// whole list, against 16 clients reading it at the same moment. The reply streams from the
// rows into the socket, so the 16 calls should cost little more than one. The two sides
// alternate, round after round, each from the same idle state (peak reset, freed memory
// given back); medians with their range. The server runs in this process; the clients read
// the answers from plain sockets and drop them, so they hold almost nothing themselves.
// PostgreSQL is measured too when TEST_PG_HOST (TEST_PG_PORT, TEST_PG_USER) names a server.
//
//   bench_long_list [--rules=N] [--rounds=N]

#include "frame/wire/Rpc.h"
#include "server/DatabaseSetup.h"
#include "server/database/Connection.h"
#include "server/database/Transaction.h"
#include "server/database/WorkerConnections.h"
#include "support/BenchServer.h"
#include "support/ScratchPostgres.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Settings
{
    int rules = 100000;
    int rounds = 5;
};

Settings settingsFrom(int argc, char **argv)
{
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rules=", 0) == 0)
            s.rules = std::max(1, std::stoi(arg.substr(8)));
        else if (arg.rfind("--rounds=", 0) == 0)
            s.rounds = std::max(1, std::stoi(arg.substr(9)));
    }
    return s;
}

// A line of /proc/self/status, in MiB.
double statusMiB(const char *key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

// Gives freed memory back and starts the peak over from what is resident now.
void resetPeak()
{
    malloc_trim(0);
    QFile refs(u"/proc/self/clear_refs"_s);
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void addRules(const server::DatabaseUrl &url, int count)
{
    server::WorkerConnections connections(url);
    sql::Connection &db = connections.acquire();
    sql::Transaction tx(db, true);
    const QString insert =
        u"INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC, CDGRUPIMPOSTO, DTVALREGRAFISC, "
        u"IDUTGRUPOFISCAL, DSMENSREGRAFISC, IDATIVREGRAFISC) VALUES (?, ?, '0000000001', "
        u"'2026-01-01T00:00:00.000', 'N', ?, 'N')"_s;
    for (int i = 0; i < count; ++i)
        db.defer(insert, {QString::number(7000000000LL + i), u"Regra de teste número %1"_s.arg(i),
                          u"Observação da regra %1 para a lista longa"_s.arg(i)});
    tx.commit();
}

// One whole GetRegra over a connection of its own, read and dropped; the bytes read.
size_t readWholeList(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return 0;
    }
    const QByteArray body = frame::rpc::writeRequest(1, u"GetRegra"_s, {u"T"_s, u""_s});
    const std::string request =
        "POST /rpc/Vtr80900.rdmParamFiscCent HTTP/1.1\r\nHost: bench\r\n"
        "Authorization: Bearer bench-token\r\nConnection: close\r\n"
        "Content-Type: application/json\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::vector<char> buffer(64 * 1024);
    size_t total = 0;
    for (ssize_t n; (n = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;)
        total += size_t(n);
    ::close(fd);
    return total;
}

struct Round
{
    double peakMiB = 0;
    size_t bytesPerCall = 0;
};

Round concurrentCalls(int port, int clients)
{
    resetPeak();
    std::vector<size_t> bytes(size_t(clients), 0);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&bytes, c, port] { bytes[size_t(c)] = readWholeList(port); });
    for (std::thread &t : threads)
        t.join();
    return {statusMiB("VmHWM:"), *std::min_element(bytes.begin(), bytes.end())};
}

struct Spread
{
    std::vector<double> values;
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.empty()      ? 0
               : v.size() % 2 ? v[v.size() / 2]
                              : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

void measure(const char *product, const server::DatabaseUrl &url, const Settings &settings)
{
    server::prepareDatabase(url, u"demo"_s);
    addRules(url, settings.rules);
    BenchServer http(url, {.token = "bench-token", .workers = 16});
    readWholeList(http.port());  // every worker's first connection is opened on first use
    concurrentCalls(http.port(), 16);
    resetPeak();
    const double idle = statusMiB("VmRSS:");
    Spread one, sixteen, ratio;
    size_t bytes = 0;
    for (int r = 0; r < settings.rounds; ++r) {
        const Round a = concurrentCalls(http.port(), 1);
        const Round b = concurrentCalls(http.port(), 16);
        one.values.push_back(a.peakMiB);
        sixteen.values.push_back(b.peakMiB);
        ratio.values.push_back(b.peakMiB / a.peakMiB);
        bytes = std::min(a.bytesPerCall, b.bytesPerCall);
    }
    std::printf("%s, GetRegra of %d rules (%.1f MiB per answer), idle %.1f MiB resident\n", product,
                settings.rules, double(bytes) / (1024 * 1024), idle);
    std::printf("  peak resident, 1 call:    median %.1f MiB [%.1f - %.1f]\n", one.median(),
                one.min(), one.max());
    std::printf("  peak resident, 16 calls:  median %.1f MiB [%.1f - %.1f]\n", sixteen.median(),
                sixteen.min(), sixteen.max());
    std::printf("  16 calls / 1 call:        median %.2f [%.2f - %.2f] (aim < 2)\n", ratio.median(),
                ratio.min(), ratio.max());
}

// A fresh database on the PostgreSQL of the environment, dropped at the end.
class PostgresDatabase
{
public:
    PostgresDatabase() : m_url(scratchPostgres(u"fiscal_long_list"_s)) {}
    ~PostgresDatabase()
    {
        try {
            dropScratchPostgres(m_url);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "could not drop %s: %s\n", qPrintable(m_url.database), e.what());
        }
    }

    const server::DatabaseUrl &url() const { return m_url; }

private:
    server::DatabaseUrl m_url;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Settings settings = settingsFrom(argc, argv);
    QTemporaryDir dir;
    server::DatabaseUrl sqlite;
    sqlite.path = dir.filePath(u"long-list.sqlite"_s);
    measure("SQLite", sqlite, settings);
    if (!qEnvironmentVariableIsEmpty("TEST_PG_HOST")) {
        const PostgresDatabase pg;
        measure("PostgreSQL", pg.url(), settings);
    }
    return 0;
}
