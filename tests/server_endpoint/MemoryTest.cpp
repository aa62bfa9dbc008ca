// Memory a large request takes goes back to the system once it is answered: the server's
// resident size after a burst of large requests stays near where it was before.
#include "tests/support/ServerFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kToken = QByteArrayLiteral("memoria-0123456789");

// Resident bytes of a process, from the second field of /proc/PID/statm (in pages).
qint64 residentBytes(qint64 pid)
{
    QFile statm(u"/proc/%1/statm"_s.arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    return fields.size() < 2 ? -1 : fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The resident size once it has fallen under limit, or the last one seen at the deadline:
// the server gives memory back after it has answered, as soon as its threads get to it.
qint64 residentFallenUnder(qint64 pid, qint64 limit, std::chrono::seconds deadline)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    qint64 resident = residentBytes(pid);
    while (resident >= limit && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        resident = residentBytes(pid);
    }
    return resident;
}

int portOf(QProcess &process)
{
    QByteArray out;
    while (!out.contains('\n')) {
        if (!process.waitForReadyRead(30000))
            return -1;
        out += process.readAllStandardOutput();
    }
    const QRegularExpressionMatch m =
        QRegularExpression(u"listening on 127\\.0\\.0\\.1:(\\d+)"_s).match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A well-formed call whose one argument is a text of the given size; getParametros takes
// none, so it is parsed whole and then refused.
QByteArray largeCall(qsizetype size)
{
    return R"({"jsonrpc":"2.0","id":1,"method":"getParametros","params":[")" +
           QByteArray(size, 'x') + R"("]})";
}

TEST(MemoryTest, LargeRequestsGiveTheirMemoryBack)
{
    constexpr int kClients = 8;
    constexpr qsizetype kBodySize = qsizetype(16) << 20;
    constexpr qint64 kKeptAtMost = qint64(64) << 20;
    const QTemporaryDir dir;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"FISCAL_SERVER_TOKEN"_s, QString::fromLatin1(kToken));
    // Under AddressSanitizer freed blocks wait in a quarantine of 256 MiB before they are
    // unmapped; without one the server's own behaviour shows. Ignored by other builds.
    env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":quarantine_size_mb=0"_s);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(FISCAL_SERVER_EXE),
                  {u"--database"_s, u"sqlite:"_s + dir.filePath(u"m.sqlite"_s), u"--listen"_s,
                   u"127.0.0.1:0"_s, u"--workers"_s, QString::number(kClients)});
    const int port = portOf(process);
    ASSERT_GT(port, 0);
    {
        testsupport::RawClient warm(port, kToken);
        ASSERT_TRUE(warm.call(u"getParametros"_s).ok);
    }
    const qint64 before = residentBytes(process.processId());
    ASSERT_GT(before, 0);

    const QByteArray body = largeCall(kBodySize);
    std::vector<std::future<int>> answers;
    for (int i = 0; i < kClients; ++i) {
        answers.push_back(std::async(std::launch::async, [port, &body] {
            return testsupport::RawClient(port, kToken).post(body).status;
        }));
    }
    for (std::future<int> &answer : answers)
        EXPECT_EQ(answer.get(), 200);
    // The burst held about kClients x 4 x 16 MiB; what stays must be a small part of it.
    const qint64 after =
        residentFallenUnder(process.processId(), before + kKeptAtMost, std::chrono::seconds(60));
    EXPECT_LT(after - before, kKeptAtMost)
        << "before " << (before >> 20) << " MiB, after " << (after >> 20) << " MiB";
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(10000));
}

}  // namespace
