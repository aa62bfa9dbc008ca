/*
 * Copies one tax detail record, from whichever level holds it, to the NCM level of several
 * targets. The source becomes a map of field values that loses its own scope and sequence, and
 * each target then fills in its own. Before each write the copy is checked against the records the
 * target has stored. NcmCopyWriter queues the inserts and audit entries, and its finish() must
 * follow the last write to send them.
 */
#include "server/methods/NcmDetailReplication.h"

#include "db/Keys.h"
#include "server/delta/AuditLog.h"
#include "server/errors/Errors.h"
#include "server/methods/ReadColumns.h"
#include "server/methods/RuleStatus.h"
#include "server/methods/TaxDetailChecks.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

RowValues readSource(MethodContext &ctx, const TaxDetailLevel &level, const DetailSource &source)
{
    const QList<frame::FieldDef> fields = storedFieldsOf(level.read.columns);
    // Table and scope column come from the level, so one query serves NCM and product records; the
    // four values are bound.
    const QString sql =
        u"SELECT %1 FROM %2 WHERE CDREGRAFISC = ? AND CDIMPOSTO = ? AND NRSEQDADOSFISC = ? "
        u"AND %3 = ?"_s.arg(namesOf(fields).join(u", "), level.read.table, level.scopeColumn);
    sql::Rows q = ctx.db.run(sql, {source.rule, source.tax, source.sequence, source.scopeKey});
    if (!q.next()) {
        throw RuleError(
            u"O registro a replicar não foi encontrado; recarregue os dados e tente novamente."_s);
    }
    RowValues row;
    // Null fields are left out of the map, and a later lookup of them gives an invalid variant,
    // just as for a field the source level does not have.
    for (int i = 0; i < fields.size(); ++i) {
        if (q.isNull(i))
            continue;
        const frame::FieldDef &f = fields.at(i);
        row.insert(f.name, f.type == frame::FieldType::Double ? QVariant(q.number(i))
                                                              : QVariant(q.text(i)));
    }
    return row;
}

struct Message
{
    QString number;
    QString text;
};

QList<Message> readMessages(MethodContext &ctx, const DetailSource &source)
{
    // Messages are found by rule, tax and sequence alone, so the query is the same for either
    // source level.
    sql::Rows q = ctx.db.run(
        u"SELECT NRSEQMSG, DSMENSAGEM FROM MENSDADOSFISC WHERE CDREGRAFISC = ? AND "
        u"CDIMPOSTO = ? AND NRSEQDADOSFISC = ? ORDER BY NRSEQMSG"_s,
        {source.rule, source.tax, source.sequence});
    QList<Message> messages;
    while (q.next())
        messages.append({q.text(0), q.text(1)});
    return messages;
}

// Writes the copies of one record at the NCM level: the NCM level's stored fields, those the
// source level lacks (the quantity range of a product record) left empty.
class NcmCopyWriter
{
public:
    // The NCM level's fields, not the source's, decide the INSERT columns and the order in which
    // write() binds its values.
    NcmCopyWriter(MethodContext &ctx, RowValues source, QList<Message> messages)
        : m_ctx(ctx),
          m_fields(storedFieldsOf(ncmTaxLevel().read.columns)),
          m_source(std::move(source)),
          m_messages(std::move(messages)),
          m_audit(ctx)
    {
        QStringList marks;
        marks.fill(u"?"_s, m_fields.size());
        m_insert = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
            ncmTaxLevel().read.table, namesOf(m_fields).join(u", "), marks.join(u", "));
    }

    void write(const QString &ncm, const QString &sequence)
    {
        // Works on a copy of the source, so one target's NCM and sequence never reach the next.
        RowValues row = m_source;
        row.insert(u"CDCLASFISC"_s, ncm);
        row.insert(u"NRSEQDADOSFISC"_s, sequence);
        sql::Params params;
        AuditRecord written;
        for (const frame::FieldDef &f : m_fields) {
            params.append(sql::Param::fromVariant(row.value(f.name)));
            written.add(f.name, row.value(f.name), f.type);
        }
        m_ctx.db.defer(m_insert, params);
        AuditRecord key;
        // The NCM is not part of the audit key, since rule, tax and sequence identify the record.
        for (const char *field : {"CDREGRAFISC", "CDIMPOSTO", "NRSEQDADOSFISC"})
            key.add(QLatin1String(field), row.value(QLatin1String(field)),
                    frame::FieldType::String);
        m_audit.add(ncmTaxLevel().read.table, key, 'I', {}, written);
        // Messages keep their numbers but take the new sequence and NCM. CDPRODUTO is null even
        // when the source was a product record, because the copy belongs to an NCM.
        for (const Message &m : m_messages) {
            m_ctx.db.defer(
                u"INSERT INTO MENSDADOSFISC (CDREGRAFISC, CDIMPOSTO, NRSEQDADOSFISC, NRSEQMSG, "
                u"CDCLASFISC, CDPRODUTO, DSMENSAGEM) VALUES (?, ?, ?, ?, ?, NULL, ?)"_s,
                {row.value(u"CDREGRAFISC"_s).toString(), row.value(u"CDIMPOSTO"_s).toString(),
                 sequence, m.number, ncm, m.text});
        }
    }

    void finish()
    {
        m_audit.write();
        m_ctx.db.flush();
    }

private:
    MethodContext &m_ctx;
    QList<frame::FieldDef> m_fields;
    RowValues m_source;
    QList<Message> m_messages;
    QString m_insert;
    AuditBatch m_audit;
};

// A block of sequences for the copies, taken at once; a skipped target leaves a gap.
qint64 reserveSequences(MethodContext &ctx, qsizetype count)
{
    // nextKey takes the first number and raiseKey the rest: with first 41 and three targets the
    // key is raised to 43. For a single target the first call is enough.
    const qint64 first = db::nextKey(ctx.db, db::keys::detailSequence());
    if (count > 1)
        db::raiseKey(ctx.db, db::keys::detailSequence(), first + count - 1);
    return first;
}

}  // namespace

BulkOutcome replicateDetailToNcms(MethodContext &ctx, const TaxDetailLevel &source,
                                  const DetailSource &record, const QStringList &targets)
{
    RowValues row = readSource(ctx, source, record);
    // The old scope and sequence go before the writer takes its copy of the row; a product code
    // left here would travel into the overlap check.
    row.remove(source.scopeColumn);
    row.remove(u"NRSEQDADOSFISC"_s);
    // Rule, tax and origin are the same for each target, so they are worked out once.
    const DetailList list = detailListOf(ncmTaxLevel(), row);
    NcmCopyWriter writer(ctx, row, readMessages(ctx, record));
    qint64 sequence = reserveSequences(ctx, targets.size());
    BulkOutcome outcome;
    for (const QString &ncm : targets) {
        requireRegisteredNcm(ctx, ncm);
        const QList<taxrules::ScopeRecord> stored =
            storedScopeRecords(ctx, ncmTaxLevel(), {list.rule, list.tax, list.origin, ncm});
        // The source row is compared as if it already belonged to the target NCM, and a refusal
        // skips that target without stopping the others.
        if (overlapRefusal(ncmTaxLevel(), scopeRecordOf(row, ncm), stored)) {
            outcome.skipped.append(ncm);
            continue;
        }
        // The sequence advances only on a write: with 41 to 43 reserved and the second target
        // skipped, the copies get 41 and 42, and 43 stays unused.
        writer.write(ncm, db::tenDigits(sequence++));
        ++outcome.done;
    }
    writer.finish();
    if (outcome.done > 0)
        deactivateChangedRule(ctx, record.rule);
    return outcome;
}

}  // namespace server
