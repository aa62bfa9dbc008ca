/*
 * Deletes a rule's records for a list of NCMs, with one loop serving both kinds of record. The
 * kinds differ in their SQL texts and in whether a tax takes part in the key. Deletes run at once,
 * not deferred, because the affected row count decides whether an NCM counts as done or skipped.
 */
#include "server/methods/NcmExclusion.h"

#include "server/delta/AuditLog.h"
#include "server/methods/RuleStatus.h"
#include "server/rpc/MethodContext.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace server {

namespace {

// One kind of NCM record of a rule: the statements that remove the messages and then the
// records of one NCM, both bound to the rule, [the tax,] the NCM.
struct NcmRecords
{
    QString table;
    QString removeMessages;
    QString removeRecords;
};

const NcmRecords &detailRecords()
{
    // The messages are found through the sequences of the NCM's records, so they must be deleted
    // while those records still exist.
    static const NcmRecords r{
        u"DADOSFISCNCM"_s,
        u"DELETE FROM MENSDADOSFISC WHERE CDREGRAFISC = ? AND CDIMPOSTO = ? AND "
        u"NRSEQDADOSFISC IN (SELECT NRSEQDADOSFISC FROM DADOSFISCNCM WHERE CDREGRAFISC = ? AND "
        u"CDIMPOSTO = ? AND CDCLASFISC = ?)"_s,
        u"DELETE FROM DADOSFISCNCM WHERE CDREGRAFISC = ? AND CDIMPOSTO = ? AND "
        u"CDCLASFISC = ?"_s};
    return r;
}

const NcmRecords &cfopRecords()
{
    // These messages carry the NCM themselves, so no subquery is needed. The empty CDPRODUTO
    // spares product messages, and without a flag condition the records of both flags go.
    static const NcmRecords r{
        u"CFOPREGRANCM"_s,
        u"DELETE FROM MENSCFOPREGRA WHERE CDREGRAFISC = ? AND CDCLASFISC = ? AND "
        u"CDPRODUTO = ''"_s,
        u"DELETE FROM CFOPREGRANCM WHERE CDREGRAFISC = ? AND CDCLASFISC = ?"_s};
    return r;
}

// `tax` is absent for records that have none (the CFOP records).
BulkOutcome removeRecords(MethodContext &ctx, const NcmRecords &records, const QString &rule,
                          const std::optional<QString> &tax, const QStringList &ncms)
{
    const bool byTax = tax.has_value();
    AuditBatch audit(ctx);
    BulkOutcome outcome;
    for (const QString &ncm : ncms) {
        requireRegisteredNcm(ctx, ncm);
        const sql::Params keys = byTax ? sql::Params{rule, *tax, ncm} : sql::Params{rule, ncm};
        // The subquery repeats rule and tax, so the tax form binds five values: rule, tax, rule,
        // tax, NCM.
        ctx.db.run(records.removeMessages, byTax ? sql::Params{rule, *tax} + keys : keys);
        const qint64 removed = ctx.db.run(records.removeRecords, keys).rowsAffected();
        // An NCM listed twice is removed on its first pass and named as skipped on its second.
        if (removed <= 0) {
            outcome.skipped.append(ncm);
            continue;
        }
        // Counts records, not NCMs: one NCM with three detail records adds 3 but gets a single
        // audit entry.
        outcome.done += int(removed);
        AuditRecord key;
        key.add(u"CDREGRAFISC"_s, rule, frame::FieldType::String);
        if (byTax)
            key.add(u"CDIMPOSTO"_s, *tax, frame::FieldType::String);
        key.add(u"CDCLASFISC"_s, ncm, frame::FieldType::String);
        audit.add(records.table, key, 'D', {}, {});
    }
    audit.write();
    ctx.db.flush();
    if (outcome.done > 0)
        deactivateChangedRule(ctx, rule);
    return outcome;
}

}  // namespace

BulkOutcome removeNcmDetails(MethodContext &ctx, const QString &rule, const QString &tax,
                             const QStringList &ncms)
{
    return removeRecords(ctx, detailRecords(), rule, tax, ncms);
}

BulkOutcome removeNcmCfops(MethodContext &ctx, const QString &rule, const QStringList &ncms)
{
    // No tax is passed because the CFOP statements have marks for rule and NCM only.
    return removeRecords(ctx, cfopRecords(), rule, std::nullopt, ncms);
}

}  // namespace server
