#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace server {

struct MethodContext;

// One column of a message table that the save fills from its arguments (0 is the delta).
struct MessageKey
{
    QString column;
    int argument = -1;        // -1: the column of another level, stored empty
    bool ofRecord = false;    // names the owning record in its own table too
    bool identifies = false;  // part of the message's key: a change must keep it
};

// The record whose messages one save writes: a tax detail or a CFOP record of one level.
struct MessageOwner
{
    QString recordTable;
    QString messageTable;
    QList<MessageKey> keys;
    QStringList unstoredFields;  // fields of the message list this table has no column for
    QVariant empty;              // how an empty key column is stored
    QString recordMissing;       // refusal: the named record is not stored
    QString notOwned;            // refusal: a changed message belongs to another record
};

// Saves a delta of the message list (DetailMessages.h, messageFields) of the record the
// arguments name. The record must be stored; an inserted message takes the record's keys from
// the arguments and the record's next NRSEQMSG from the server, whatever it carried; a
// changed or deleted message must belong to that record; a message has a text. An active rule
// is stored inactive. Returns NRSEQMSG of the last message inserted or updated.
QString saveRecordMessages(MethodContext &ctx, const MessageOwner &owner);

}  // namespace server
