/*
 * Saves a delta of messages to the table a MessageOwner describes, so one routine can serve
 * different record and message tables. saveRecordMessages first checks that the owning record is
 * stored, then that the changes are allowed, and only then lets applyDelta write by the layout
 * from specOf. That layout carries generators that fill the key columns from the request's
 * arguments and number the message. When the delta holds changes, the rule is deactivated last.
 */
#include "server/methods/RecordMessages.h"

#include "server/delta/DeltaResolver.h"
#include "server/errors/Errors.h"
#include "server/methods/DetailMessages.h"
#include "server/methods/RuleStatus.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

// A column of another level has no argument, so an empty text is expected in it.
QString expectedText(MethodContext &ctx, const MessageKey &key)
{
    return key.argument < 0 ? QString() : ctx.text(key.argument).trimmed();
}

QVariant nextMessageNumber(MethodContext &ctx, const MessageOwner &owner, const RowValues &row)
{
    QStringList terms;
    sql::Params params;
    for (const MessageKey &k : owner.keys) {
        if (!k.identifies)
            continue;
        terms.append(k.column + u" = ?"_s);
        params.append(row.value(k.column).toString());
    }
    sql::Rows q = ctx.db.run(
        u"SELECT NRSEQMSG FROM %1 WHERE %2"_s.arg(owner.messageTable, terms.join(u" AND "_s)),
        params);
    // NRSEQMSG is text, so the highest number is found here by value: stored 0007 and 0012 give
    // 0013, and no messages give 0001. Past 9999 the result grows to five digits, as
    // rightJustified does not cut.
    int last = 0;
    while (q.next())
        last = std::max(last, q.text(0).trimmed().toInt());
    return QString::number(last + 1).rightJustified(4, u'0');
}

TableSpec specOf(const MessageOwner &owner)
{
    TableSpec layout;
    layout.table = owner.messageTable;
    for (const frame::FieldDef &f : messageFields())
        layout.columns.append(
            {f.name, owner.unstoredFields.contains(f.name) ? QString() : f.name, f.type});
    for (const MessageKey &k : owner.keys) {
        if (k.identifies)
            layout.keyFields.append(k.column);
        // Copies for the lambda to hold, since these locals are gone by the time the generator can
        // run.
        const int index = k.argument;
        const QVariant empty = owner.empty;
        layout.generated.append({k.column,
                                 [index, empty](MethodContext &ctx, const RowValues &) {
                                     return index < 0 ? empty : QVariant(ctx.text(index).trimmed());
                                 },
                                 true});
    }
    layout.keyFields.append(u"NRSEQMSG"_s);
    // Listed after the key columns, because nextMessageNumber reads those from the row. The lambda
    // holds owner by reference, so the layout must not outlive it.
    layout.generated.append({u"NRSEQMSG"_s,
                             [&owner](MethodContext &ctx, const RowValues &row) {
                                 return nextMessageNumber(ctx, owner, row);
                             },
                             true});
    layout.returnedKey = u"NRSEQMSG"_s;
    return layout;
}

void checkRecordStored(MethodContext &ctx, const MessageOwner &owner)
{
    QStringList terms;
    sql::Params params;
    for (const MessageKey &k : owner.keys) {
        if (!k.ofRecord)
            continue;
        terms.append(k.column + u" = ?"_s);
        params.append(expectedText(ctx, k));
    }
    if (!ctx.db
             .run(u"SELECT 1 FROM %1 WHERE %2"_s.arg(owner.recordTable, terms.join(u" AND "_s)),
                  params)
             .next())
        throw RuleError(owner.recordMissing);
}

// A message has a text; a changed or deleted one must be one of the named record's, before
// and after.
void checkMessages(MethodContext &ctx, const MessageOwner &owner, const frame::DeltaPacket &delta)
{
    const int text = delta.fieldIndex(u"DSMENSAGEM"_s);
    for (const frame::DeltaChange &change : delta.changes) {
        // A delta without the DSMENSAGEM field is also refused once it inserts or updates
        // anything.
        if (change.op != frame::ChangeOp::Delete &&
            (text < 0 || change.newRow.at(text).toString().trimmed().isEmpty()))
            throw RuleError(u"Descrição da mensagem deve ser informada."_s);
        // The keys of an insert are not compared, because the generators set them.
        if (change.op == frame::ChangeOp::Insert)
            continue;
        // Checking the new row as well stops an update from moving a message to another record. An
        // empty row has nothing to compare and is skipped.
        for (const frame::Row *row : {&change.oldRow, &change.newRow}) {
            for (const MessageKey &k : owner.keys) {
                if (!k.identifies || row->isEmpty())
                    continue;
                const int i = delta.fieldIndex(k.column);
                if (i < 0 || row->at(i).toString().trimmed() != expectedText(ctx, k))
                    throw RuleError(owner.notOwned);
            }
        }
    }
}

}  // namespace

QString saveRecordMessages(MethodContext &ctx, const MessageOwner &owner)
{
    const frame::DeltaPacket &delta = ctx.delta(0);
    checkRecordStored(ctx, owner);
    checkMessages(ctx, owner, delta);
    const QString key = applyDelta(ctx, specOf(owner), delta);
    // Argument 1 is the rule code. An empty delta leaves the rule's status as it is.
    if (!delta.changes.isEmpty())
        deactivateChangedRule(ctx, ctx.text(1).trimmed());
    return key;
}

}  // namespace server
