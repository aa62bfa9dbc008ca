#include "server/transport/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace server::RequestLog {

namespace {

using Clock = std::chrono::steady_clock;

struct Note
{
    std::optional<Clock::time_point> started;
    QString method;
    std::optional<int> code;
    QString detail;
};

thread_local Note t_note;

QString duration()
{
    if (!t_note.started)
        return u"-"_s;
    const std::chrono::duration<double, std::milli> spent = Clock::now() - *t_note.started;
    return QString::number(spent.count(), 'f', 2) + u"ms"_s;
}

}  // namespace

void start()
{
    t_note = Note{Clock::now(), {}, {}, {}};
}

void note(const QString &method, int code, const QString &detail)
{
    t_note.method = method;
    t_note.code = code;
    t_note.detail = detail;
}

void finish(const QString &httpMethod, const QString &path, int status)
{
    QString line = u"fiscal-server: %1 %2 %3"_s.arg(httpMethod, path).arg(status);
    if (!t_note.method.isEmpty())
        line += u" method="_s + t_note.method;
    if (t_note.code)
        line += u" code="_s + QString::number(*t_note.code);
    line += u" time="_s + duration();
    if (!t_note.detail.isEmpty())
        line += u" detail=\""_s + t_note.detail + u'"';
    line += u'\n';
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);  // one write per line
    std::fflush(stderr);
    t_note = Note{};
}

}  // namespace server::RequestLog
