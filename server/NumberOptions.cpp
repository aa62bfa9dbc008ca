#include "server/NumberOptions.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

using std::chrono::milliseconds;

const NumberOption kNumberOptions[] = {
    {u"--workers"_s, 1, 1024, false, [](ServerOptions &o, double v) { o.workers = int(v); }},
    {u"--io-threads"_s, 1, 64, false, [](ServerOptions &o, double v) { o.ioThreads = int(v); }},
    {u"--max-connections"_s, 1, 1000000, false,
     [](ServerOptions &o, double v) { o.maxConnections = int(v); }},
    {u"--header-timeout"_s, 0.1, 3600, true,
     [](ServerOptions &o, double v) { o.headerTimeout = milliseconds(qint64(v)); }},
    {u"--body-timeout"_s, 0.1, 3600, true,
     [](ServerOptions &o, double v) { o.bodyTimeout = milliseconds(qint64(v)); }},
    {u"--idle-timeout"_s, 0.1, 86400, true,
     [](ServerOptions &o, double v) { o.idleTimeout = milliseconds(qint64(v)); }},
    {u"--max-queue-wait"_s, 0.001, 3600, true,
     [](ServerOptions &o, double v) { o.maxQueueWait = milliseconds(qint64(v)); }},
};

}  // namespace

const NumberOption *numberOption(const QString &name)
{
    for (const NumberOption &option : kNumberOptions) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

QString applyNumber(const NumberOption &option, const QString &text, ServerOptions &options)
{
    bool ok = false;
    const double value = option.seconds ? text.toDouble(&ok) : double(text.toInt(&ok));
    if (!ok || value < option.min || value > option.max) {
        const QString refusal = option.seconds ? u"%1 aceita um tempo em segundos de %2 a %3."_s
                                               : u"%1 aceita um número de %2 a %3."_s;
        return refusal.arg(option.name, QString::number(option.min, 'g', 10),
                           QString::number(option.max, 'g', 10));
    }
    option.set(options, option.seconds ? value * 1000 : value);
    return {};
}

}  // namespace server
