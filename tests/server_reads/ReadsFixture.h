#pragma once

#include "MethodsFixture.h"

#include <QStringList>

// The demo database, read and changed through the server.
class ReadsTest : public MethodsTest
{
protected:
    QString seed() const override { return QStringLiteral("demo"); }

    // The array a method answers with; a failed call or another kind fails the test.
    frame::ValueList array(const QString &method, const frame::ValueList &params)
    {
        const frame::rpc::Reply reply = call(method, params);
        EXPECT_TRUE(reply.ok) << qPrintable(method) << ": " << qPrintable(reply.message);
        EXPECT_TRUE(reply.result.is(frame::Value::Kind::Array)) << qPrintable(method);
        return reply.result.is(frame::Value::Kind::Array) ? reply.result.toArray()
                                                          : frame::ValueList();
    }

    static frame::DataPacket packetAt(const frame::ValueList &values, qsizetype i)
    {
        if (i >= values.size() || !values.at(i).is(frame::Value::Kind::Packet)) {
            ADD_FAILURE() << "element " << i << " is not a packet";
            return {};
        }
        return values.at(i).toPacket();
    }

    // Several columns of each row joined with "/", e.g. "01/N".
    static QStringList rows(const frame::DataPacket &p, std::initializer_list<const char *> fields)
    {
        QStringList out;
        for (qsizetype r = 0; r < p.rows.size(); ++r) {
            QStringList cells;
            for (const char *f : fields) {
                const int i = p.fieldIndex(QString::fromLatin1(f));
                cells.append(i >= 0 ? p.rows[r].at(i).toString() : QStringLiteral("<sem campo>"));
            }
            out.append(cells.join(u'/'));
        }
        return out;
    }

    static QStringList list(std::initializer_list<const char *> items)
    {
        QStringList out;
        for (const char *i : items)
            out.append(QString::fromUtf8(i));
        return out;
    }

    // The first value of a query on the test's own connection, as text.
    QString text(const QString &statement, const sql::Params &params = {})
    {
        return value(statement, params).toString();
    }
};
