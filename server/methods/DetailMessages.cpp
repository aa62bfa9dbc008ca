/*
 * Saves the messages of one tax detail record into MENSDADOSFISC. saveDetailMessages first makes
 * sure the record named by the arguments is stored, then checks each change of the delta, and only
 * then applies the delta with a TableSpec whose generators take an inserted message's keys from
 * those same arguments. argsOf is the one place that knows where the scope key and sequence stand,
 * so checks and generators agree on the record.
 */
#include "server/methods/DetailMessages.h"

#include "server/database/PacketFields.h"
#include "server/delta/DeltaResolver.h"
#include "server/errors/Errors.h"
#include "server/methods/RuleStatus.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

// Where each message save finds the record's keys among its arguments (0 is the delta).
struct MessageArgs
{
    int scopeKey;  // NCM or product; -1 at the default level
    int sequence;
};

MessageArgs argsOf(const TaxDetailLevel &level)
{
    // The default level sends rule 1, tax 2, sequence 3; at the other levels the NCM or product
    // sits at 3 and moves the sequence to 4.
    return level.scopeColumn.isEmpty() ? MessageArgs{-1, 3} : MessageArgs{3, 4};
}

KeyGenerator argument(int index)
{
    // The index is captured by value because the generator lives on in a static spec, while the
    // context comes fresh with each request. A negative index yields a null value.
    return [index](MethodContext &ctx, const RowValues &) {
        return index < 0 ? QVariant() : QVariant(ctx.text(index).trimmed());
    };
}

QVariant nextMessageNumber(MethodContext &ctx, const RowValues &row)
{
    // Reads rule, tax and sequence from the row, so these must be filled in before the number is
    // generated.
    sql::Rows q = ctx.db.run(
        u"SELECT NRSEQMSG FROM MENSDADOSFISC WHERE CDREGRAFISC = ? AND "
        u"CDIMPOSTO = ? AND NRSEQDADOSFISC = ?"_s,
        {row.value(u"CDREGRAFISC"_s).toString(), row.value(u"CDIMPOSTO"_s).toString(),
         row.value(u"NRSEQDADOSFISC"_s).toString()});
    // The numbers are stored as text, so the highest is found by comparing them as integers:
    // "0007" and "12" give 13, returned as "0013". A record without messages starts at "0001".
    int last = 0;
    while (q.next())
        last = std::max(last, q.text(0).trimmed().toInt());
    return QString::number(last + 1).rightJustified(4, u'0');
}

TableSpec specOf(const TaxDetailLevel &level)
{
    const MessageArgs args = argsOf(level);
    TableSpec spec;
    spec.table = u"MENSDADOSFISC"_s;
    // The list shares its fields with CFOP messages, but a tax detail message has no interstate
    // flag (MessageRead.cpp reads it as null), so that field gets an empty column name.
    for (const frame::FieldDef &f : messageFields())
        spec.columns.append({f.name, f.name == u"IDCFOPINTEREST"_s ? QString() : f.name, f.type});
    spec.keyFields = {u"CDREGRAFISC"_s, u"CDIMPOSTO"_s, u"NRSEQDADOSFISC"_s, u"NRSEQMSG"_s};
    const bool ncm = level.scopeColumn == u"CDCLASFISC"_s;
    const bool product = level.scopeColumn == u"CDPRODUTO"_s;
    // Both scope columns are generated at each level, and the one that does not apply gets null.
    // At the product level CDPRODUTO comes from argument 3 and CDCLASFISC is null.
    spec.generated = {
        {u"CDREGRAFISC"_s, argument(1), true},
        {u"CDIMPOSTO"_s, argument(2), true},
        {u"CDCLASFISC"_s, argument(ncm ? args.scopeKey : -1), true},
        {u"CDPRODUTO"_s, argument(product ? args.scopeKey : -1), true},
        {u"NRSEQDADOSFISC"_s, argument(args.sequence), true},
        {u"NRSEQMSG"_s, nextMessageNumber, true},
    };
    spec.returnedKey = u"NRSEQMSG"_s;
    return spec;
}

const TableSpec &messageTableSpec(const TaxDetailLevel &level)
{
    // The order must match taxDetailLevels(), whose index picks the spec; level must be one of
    // those shared objects, as they are compared by address.
    static const TableSpec specs[] = {specOf(defaultTaxLevel()), specOf(ncmTaxLevel()),
                                      specOf(productTaxLevel())};
    return specs[taxDetailLevels().indexOf(&level)];
}

void checkRecordStored(MethodContext &ctx, const TaxDetailLevel &level)
{
    const MessageArgs args = argsOf(level);
    // Only the table and scope column names, which come from the level, are put into the SQL text;
    // the caller's values are bound.
    QString sql =
        u"SELECT 1 FROM %1 WHERE CDREGRAFISC = ? AND CDIMPOSTO = ? AND "
        u"NRSEQDADOSFISC = ?"_s.arg(level.read.table);
    sql::Params params{ctx.text(1).trimmed(), ctx.text(2).trimmed(),
                       ctx.text(args.sequence).trimmed()};
    if (args.scopeKey >= 0) {
        sql += u" AND %1 = ?"_s.arg(level.scopeColumn);
        params.append(ctx.text(args.scopeKey).trimmed());
    }
    if (!ctx.db.run(sql, params).next())
        throw RuleError(u"Dado fiscal da mensagem não cadastrado."_s);
}

// A message has a text; a changed or deleted one must be one of the named record's, before
// and after.
void checkMessages(MethodContext &ctx, const TaxDetailLevel &level, const frame::DeltaPacket &delta)
{
    const MessageArgs args = argsOf(level);
    const QString expected[] = {ctx.text(1).trimmed(), ctx.text(2).trimmed(),
                                ctx.text(args.sequence).trimmed()};
    const char *const fields[] = {"CDREGRAFISC", "CDIMPOSTO", "NRSEQDADOSFISC"};
    // Negative when the delta has no such field, in which case an insert or update is refused just
    // as with a blank text.
    const int text = delta.fieldIndex(u"DSMENSAGEM"_s);
    for (const frame::DeltaChange &change : delta.changes) {
        if (change.op != frame::ChangeOp::Delete &&
            (text < 0 || change.newRow.at(text).toString().trimmed().isEmpty()))
            throw RuleError(u"Descrição da mensagem deve ser informada."_s);
        // An insert's posted keys need no check, since the spec's generators supply them.
        if (change.op == frame::ChangeOp::Insert)
            continue;
        // Checking both rows stops an update from taking a message of another record or moving one
        // to it. A delete's empty new row is passed over.
        for (const frame::Row *row : {&change.oldRow, &change.newRow}) {
            for (int f = 0; f < 3 && !row->isEmpty(); ++f) {
                const int i = delta.fieldIndex(QString::fromLatin1(fields[f]));
                if (i < 0 || row->at(i).toString().trimmed() != expected[f])
                    throw RuleError(u"A mensagem não pertence ao dado fiscal informado."_s);
            }
        }
    }
}

}  // namespace

const QList<frame::FieldDef> &messageFields()
{
    static const QList<frame::FieldDef> fields{
        textField("CDREGRAFISC", 10), textField("CDIMPOSTO", 2),
        textField("CDCLASFISC", 10),  textField("NRSEQDADOSFISC", 10),
        textField("CDPRODUTO", 10),   textField("IDCFOPINTEREST", 1),
        textField("NRSEQMSG", 4),     textField("DSMENSAGEM", 120)};
    return fields;
}

QString saveDetailMessages(MethodContext &ctx, const TaxDetailLevel &level)
{
    const frame::DeltaPacket &delta = ctx.delta(0);
    checkRecordStored(ctx, level);
    checkMessages(ctx, level, delta);
    const QString key = applyDelta(ctx, messageTableSpec(level), delta);
    // An empty delta leaves the rule's status as it was.
    if (!delta.changes.isEmpty())
        deactivateChangedRule(ctx, ctx.text(1).trimmed());
    return key;
}

}  // namespace server
