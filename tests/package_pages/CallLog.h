/*
 * Records the calls that a connection reports to its observer, so that a test can read back which
 * methods were sent, in what order and with which arguments. attach installs the observer and the
 * destructor removes it, since the observer writes into this object.
 */
#pragma once

#include "frame/core/NetConnection.h"
#include "frame/wire/Value.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// The calls a screen sends through its connection, in order.
class CallLog final
{
public:
    struct Call
    {
        QString method;
        frame::ValueList args;
    };

    explicit CallLog(frame::NetConnection *net = nullptr) { attach(net); }
    ~CallLog()
    {
        if (m_net)
            m_net->setCallObserver({});
    }
    // A copy would not be the object the observer fills, yet its destructor would remove that
    // observer.
    CallLog(const CallLog &) = delete;
    CallLog &operator=(const CallLog &) = delete;

    void attach(frame::NetConnection *net)
    {
        m_net = net;
        if (net)
            net->setCallObserver([this](const QString &method, const frame::ValueList &args) {
                m_calls.append({method, args});
            });
    }
    void clear() { m_calls.clear(); }
    const QList<Call> &calls() const { return m_calls; }
    QStringList methods() const
    {
        QStringList names;
        for (const Call &call : m_calls)
            names << call.method;
        return names;
    }
    // The first argument of each call of `method`, as text.
    QStringList firstArgs(const QString &method) const
    {
        QStringList args;
        for (const Call &call : m_calls) {
            if (call.method == method)
                args << (call.args.isEmpty() ? QString() : call.args.first().toString());
        }
        return args;
    }

private:
    // Turns null if the connection is destroyed first; the destructor then has nothing to detach.
    QPointer<frame::NetConnection> m_net;
    QList<Call> m_calls;
};
