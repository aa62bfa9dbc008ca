#pragma once

#include "frame/core/ServerResult.h"
#include "frame/wire/Value.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace frame {

// The one connection of the package to the application server's remote object.
// Calls are synchronous on the calling thread (a blocking socket, no event loop) over
// JSON-RPC on HTTP/1.1 with keep-alive. Every failure of the connection itself throws
// ConnectionError with a Portuguese text for the user; an error answered by the server
// comes back as ServerResult::error for CheckResultServ.
class NetConnection final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString serverName READ serverName WRITE setServerName)
public:
    explicit NetConnection(QObject *parent = nullptr);
    ~NetConnection() override;

    QString serverName() const { return m_serverName; }
    void setServerName(const QString &name) { m_serverName = name; }

    // Reads host, port, timeouts and token from the settings (WebURL, WebPort ...), opens
    // the socket and checks that the server answers its health check. Does nothing when
    // already connected.
    void connect();
    bool connected() const;
    void disconnect();

    // Host and port the connection was opened with ("host:port"), for messages.
    QString address() const { return m_address; }

    ServerResult call(const QString &method, const ValueList &args = {});

    // Sees every call just before it is sent: tests count what a screen asks for.
    using CallObserver = std::function<void(const QString &method, const ValueList &args)>;
    void setCallObserver(CallObserver observer) { m_observer = std::move(observer); }

private:
    ServerResult readReply(const std::string &body, qint64 id, const QString &what) const;

    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_serverName = QStringLiteral("Vtr80900.rdmParamFiscCent");
    QString m_address;
    CallObserver m_observer;
};

}  // namespace frame
