/*
 * Copies one CFOP record of an NCM to other NCMs by reading it once and inserting the same values
 * under each target's key. The source is read before the loop, so a missing one fails before any
 * insert is queued. Inserts are deferred in the loop, then the audit is written and the queue
 * flushed. The rule is touched last, and only when a copy was made.
 */
#include "server/methods/NcmCfopReplication.h"

#include "server/delta/AuditLog.h"
#include "server/errors/Errors.h"
#include "server/methods/CfopLevels.h"
#include "server/methods/ReadColumns.h"
#include "server/methods/RuleStatus.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

// The stored fields of the NCM CFOP level besides its key (rule, NCM, flag).
QList<frame::FieldDef> copiedFields()
{
    // The order of this list fixes the SELECT, the INSERT columns and the bound values, which
    // match by position.
    return storedFieldsOf(ncmCfopLevel().read.columns,
                          {u"CDREGRAFISC"_s, u"CDCLASFISC"_s, u"IDCFOPINTEREST"_s});
}

sql::Params readSource(MethodContext &ctx, const QList<frame::FieldDef> &fields,
                       const QString &rule, const QString &ncm, const QString &interstate)
{
    sql::Rows q = ctx.db.run(
        u"SELECT %1 FROM CFOPREGRANCM WHERE CDREGRAFISC = ? AND "
        u"CDCLASFISC = ? AND IDCFOPINTEREST = ?"_s.arg(namesOf(fields).join(u", ")),
        {rule, ncm, interstate});
    if (!q.next()) {
        throw RuleError(
            u"O registro a replicar não foi encontrado; recarregue os dados e tente novamente."_s);
    }
    sql::Params values;
    // A null field becomes an empty parameter so that it stays null in the copy instead of turning
    // into text.
    for (int i = 0; i < fields.size(); ++i)
        values.append(q.isNull(i) ? sql::Param() : sql::Param(q.text(i)));
    return values;
}

bool hasRecord(MethodContext &ctx, const QString &rule, const QString &ncm,
               const QString &interstate)
{
    return ctx.db
        .run(
            u"SELECT 1 FROM CFOPREGRANCM WHERE CDREGRAFISC = ? AND CDCLASFISC = ? AND "
            u"IDCFOPINTEREST = ?"_s,
            {rule, ncm, interstate})
        .next();
}

// The same three columns that hasRecord looks up, so the audit entry names exactly one record.
AuditRecord keyOf(const QString &rule, const QString &ncm, const QString &interstate)
{
    AuditRecord key;
    key.add(u"CDREGRAFISC"_s, rule, frame::FieldType::String);
    key.add(u"CDCLASFISC"_s, ncm, frame::FieldType::String);
    key.add(u"IDCFOPINTEREST"_s, interstate, frame::FieldType::String);
    return key;
}

}  // namespace

BulkOutcome replicateNcmCfop(MethodContext &ctx, const QString &rule, const QString &ncm,
                             const QString &interstate, const QStringList &targets)
{
    const QList<frame::FieldDef> fields = copiedFields();
    const sql::Params values = readSource(ctx, fields, rule, ncm, interstate);
    // One mark per copied field: with two fields the INSERT gets "?, ?" after its three key marks,
    // five values in all.
    QStringList marks;
    marks.fill(u"?"_s, fields.size());
    const QString insert =
        u"INSERT INTO CFOPREGRANCM (CDREGRAFISC, CDCLASFISC, IDCFOPINTEREST, %1) "
        u"VALUES (?, ?, ?, %2)"_s.arg(namesOf(fields).join(u", "), marks.join(u", "));
    // The database copies the messages itself, with the first mark putting the target NCM in place
    // of the source's. The empty CDPRODUTO limits the copy to messages that belong to no product.
    const QString copyMessages =
        u"INSERT INTO MENSCFOPREGRA (CDREGRAFISC, CDCLASFISC, CDPRODUTO, IDCFOPINTEREST, "
        u"NRSEQMSG, DSMENSAGEM) SELECT CDREGRAFISC, ?, CDPRODUTO, IDCFOPINTEREST, NRSEQMSG, "
        u"DSMENSAGEM FROM MENSCFOPREGRA WHERE CDREGRAFISC = ? AND CDCLASFISC = ? AND "
        u"CDPRODUTO = '' AND IDCFOPINTEREST = ?"_s;
    AuditBatch audit(ctx);
    BulkOutcome outcome;
    for (const QString &target : targets) {
        requireRegisteredNcm(ctx, target);
        if (hasRecord(ctx, rule, target, interstate)) {
            outcome.skipped.append(target);
            continue;
        }
        // The key values come first, as in the column list of the INSERT.
        ctx.db.defer(insert, sql::Params{rule, target, interstate} + values);
        ctx.db.defer(copyMessages, {target, rule, ncm, interstate});
        audit.add(u"CFOPREGRANCM"_s, keyOf(rule, target, interstate), 'I', {}, {});
        ++outcome.done;
    }
    audit.write();
    ctx.db.flush();
    // With three targets of which one already has the record, done is 2 and the rule is
    // deactivated; with all three skipped it keeps its status.
    if (outcome.done > 0)
        deactivateChangedRule(ctx, rule);
    return outcome;
}

}  // namespace server
