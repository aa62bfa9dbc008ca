#pragma once

#include "frame/wire/Value.h"
#include "server/database/Connection.h"

#include <QDateTime>
#include <QString>

namespace server {

class KeyedListCache;
class ListCache;
class ResultStream;

// What a method gets. The database is the calling worker's connection, already inside the
// request's transaction: a method never begins, commits or rolls back. The arguments have
// been checked against the method table, so the accessors below never see a wrong kind;
// an optional trailing argument is read only after has() said it came.
struct MethodContext
{
    sql::Connection &db;
    QString user;  // whose request this is, from its access token; written to the audit log
    QString method;
    frame::ValueList args;
    ListCache *lists = nullptr;  // the server's constant lists (server/lists/ListCache.h)
    // Set when the reply goes out as it is made: a method whose whole result is one long
    // read may write it here as its rows come (MethodsPacket.h) instead of returning it.
    ResultStream *stream = nullptr;
    KeyedListCache *ruleList = nullptr;  // GetRegra's whole list (server/lists/KeyedListCache.h)

    bool has(qsizetype i) const { return i < args.size(); }  // an optional argument came
    QString text(qsizetype i) const { return args.at(i).toString(); }
    double number(qsizetype i) const { return args.at(i).toDouble(); }
    qint32 int32(qsizetype i) const { return args.at(i).toInt32(); }
    QDateTime dateTime(qsizetype i) const { return args.at(i).toDateTime(); }
    const frame::DeltaPacket &delta(qsizetype i) const { return args.at(i).toDelta(); }
    bool isInt32(qsizetype i) const { return args.at(i).is(frame::Value::Kind::Int32); }
};

}  // namespace server
