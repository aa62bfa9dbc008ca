#include "server/transport/RequestLog.h"

#include <cerrno>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace server {

namespace {

// A path is the client's text: keep the line short and on one line whatever it sends.
constexpr qsizetype kMaxLoggedPath = 200;

QString fieldText(std::string_view text)
{
    if (text.empty())
        return u"-"_s;
    QString field = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (field.size() > kMaxLoggedPath)
        field = field.left(kMaxLoggedPath) + u"..."_s;
    for (QChar &c : field) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return field;
}

QString duration(std::chrono::steady_clock::time_point started)
{
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - started;
    return QString::number(spent.count(), 'f', 2) + u"ms"_s;
}

}  // namespace

void writeRequestLine(std::string_view httpMethod, std::string_view path, int status,
                      std::chrono::steady_clock::time_point started, const RequestNote &note)
{
    QString line =
        u"fiscal-server: %1 %2 %3"_s.arg(fieldText(httpMethod), fieldText(path)).arg(status);
    if (!note.method.isEmpty())
        line += u" method="_s + note.method;
    if (note.code)
        line += u" code="_s + QString::number(*note.code);
    line += u" time="_s + duration(started);
    if (!note.detail.isEmpty())
        line += u" detail=\""_s + note.detail + u'"';
    line += u'\n';
    // One write(2) of the whole line, without the stdio lock that every I/O thread and
    // worker would otherwise queue on.
    const QByteArray bytes = line.toUtf8();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(STDERR_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

}  // namespace server
