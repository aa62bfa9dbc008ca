#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace host {

// The application server started by the host when no server is configured: a child
// process on a free loopback port, with an access token only the two processes know,
// standing for the operating-system user (loginName()).
class EmbeddedServer final
{
public:
    struct Options
    {
        QString program;   // fiscal-server
        QString database;  // SQLite file; created and seeded with demo data when new
        int startTimeoutMs = 60000;
        int stopTimeoutMs = 5000;
    };

    explicit EmbeddedServer(Options options);
    ~EmbeddedServer();  // stops the server
    EmbeddedServer(const EmbeddedServer &) = delete;
    EmbeddedServer &operator=(const EmbeddedServer &) = delete;

    // Starts the server and waits for its listening line; throws std::runtime_error with a
    // Portuguese text when it cannot start.
    void start();
    // SIGTERM, then a kill when it does not end within the timeout.
    void stop();

    bool isRunning() const;
    int port() const { return m_port; }
    QString token() const { return m_token; }
    bool seeded() const { return m_seeded; }
    QString databaseFile() const { return m_options.database; }

    // Points the in-process settings (server/url, server/port, server/token) at it.
    void publishSettings() const;

    static QString newToken();
    // The operating-system user running the host: its changes are audited under this name.
    static QString loginName();
    // The port of a "listening on 127.0.0.1:PORT" line; 0 when the line is not that.
    static int parseListeningLine(const QString &line);

private:
    QStringList arguments() const;
    int waitForPort();
    QString failureText(const QString &reason) const;

    Options m_options;
    std::unique_ptr<QProcess> m_process;
    QString m_token;
    QStringList m_errorTail;  // the server's last diagnostic lines, for a failure message
    int m_port = 0;
    bool m_seeded = false;
};

}  // namespace host
