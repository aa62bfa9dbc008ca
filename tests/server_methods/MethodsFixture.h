#pragma once

#include "BackendTest.h"

#include "frame/wire/Value.h"
#include "server/methods/Methods.h"
#include "server/rpc/MethodTable.h"

#include <QVariantList>

// The real server in-process on a fresh database of the backend, with this tree's method
// implementations, and a client talking to it over the loopback socket.
class MethodsTest : public BackendTest
{
protected:
    // "" schema only, "reference" or "demo".
    virtual QString seed() const { return QString(); }

    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        server::MethodTable table;
        server::registerMethods(table);
        testsupport::ServerConfig config;
        config.seed = seed();
        m_server = std::make_unique<testsupport::InProcessServer>(database().url(),
                                                                  std::move(table), config);
        m_client = std::make_unique<testsupport::RawClient>(m_server->port());
    }
    void TearDown() override
    {
        m_client.reset();  // a keep-alive client holds the server's stop
        m_server.reset();
        BackendTest::TearDown();
    }

    int port() const { return m_server->port(); }

    frame::rpc::Reply call(const QString &method, const frame::ValueList &params = {})
    {
        return m_client->call(method, params);
    }

    // The packet a load answers with; a failed call fails the test.
    frame::DataPacket load(const QString &method, const frame::ValueList &params = {})
    {
        const frame::rpc::Reply reply = call(method, params);
        EXPECT_TRUE(reply.ok) << qPrintable(method) << ": " << qPrintable(reply.message);
        EXPECT_TRUE(reply.result.is(frame::Value::Kind::Packet)) << qPrintable(method);
        return reply.result.toPacket();
    }

    // Direct writes that set up the rows a test reads through the server.
    void sql(const QString &statement, const QVariantList &binds = {})
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.prepare(statement)) << qPrintable(statement);
        for (const QVariant &v : binds)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << qPrintable(statement);
    }

    // One column of a packet, in row order.
    static QStringList column(const frame::DataPacket &p, const char *field)
    {
        QStringList out;
        const int i = p.fieldIndex(QString::fromLatin1(field));
        for (const frame::Row &row : p.rows)
            out.append(i >= 0 ? row.at(i).toString() : QStringLiteral("<sem campo>"));
        return out;
    }

private:
    std::unique_ptr<testsupport::InProcessServer> m_server;
    std::unique_ptr<testsupport::RawClient> m_client;
};
