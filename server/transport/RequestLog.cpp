#include "server/transport/RequestLog.h"

#include <cstdio>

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
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

}  // namespace server
