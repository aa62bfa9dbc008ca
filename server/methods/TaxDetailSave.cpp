#include "server/methods/TaxDetailSave.h"

#include "db/Keys.h"
#include "server/delta/DeltaLayout.h"
#include "server/delta/DeltaResolver.h"
#include "server/errors/Errors.h"
#include "server/methods/RuleStatus.h"
#include "server/methods/TaxDetailChecks.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace server {

namespace {

TableSpec specOf(const TaxDetailLevel &level)
{
    TableSpec spec = tableSpecOf(level.read.table, level.read.columns,
                                 {u"CDREGRAFISC"_s, u"CDIMPOSTO"_s, u"NRSEQDADOSFISC"_s});
    spec.generated = {{u"NRSEQDADOSFISC"_s,
                       [](MethodContext &ctx, const RowValues &) {
                           return QVariant(
                               db::tenDigits(db::nextKey(ctx.db, db::keys::detailSequence())));
                       },
                       true}};
    spec.returnedKey = u"NRSEQDADOSFISC"_s;
    return spec;
}

QString textOf(const RowValues &row, const char *field)
{
    return row.value(QLatin1String(field)).toString().trimmed();
}

RowValues valuesOf(const DeltaLayout &layout, const frame::Row &row)
{
    return row.isEmpty() ? RowValues() : layout.values(row);
}

// A record stays in its rule and tax: another rule or tax is another record.
void checkSameRecord(const RowValues &before, const RowValues &after)
{
    for (const char *field : {"CDREGRAFISC", "CDIMPOSTO", "NRSEQDADOSFISC"}) {
        if (textOf(before, field) != textOf(after, field))
            throw RuleError(
                u"A regra, o imposto e a sequência de um dado fiscal não podem ser alterados: "
                u"exclua-o e inclua o novo."_s);
    }
}

void deleteMessages(MethodContext &ctx, const RowValues &before)
{
    ctx.db.defer(
        u"DELETE FROM MENSDADOSFISC WHERE CDREGRAFISC = ? AND CDIMPOSTO = ? AND "
        u"NRSEQDADOSFISC = ?"_s,
        {textOf(before, "CDREGRAFISC"), textOf(before, "CDIMPOSTO"),
         textOf(before, "NRSEQDADOSFISC")});
}

// The messages of an NCM or product record name its key too, and follow it.
void moveMessages(MethodContext &ctx, const TaxDetailLevel &level, const RowValues &after)
{
    if (level.scopeColumn.isEmpty())
        return;
    ctx.db.defer(
        u"UPDATE MENSDADOSFISC SET %1 = ? WHERE CDREGRAFISC = ? AND CDIMPOSTO = ? AND "
        u"NRSEQDADOSFISC = ?"_s.arg(level.scopeColumn),
        {textOf(after, level.scopeColumn.toLatin1().constData()), textOf(after, "CDREGRAFISC"),
         textOf(after, "CDIMPOSTO"), textOf(after, "NRSEQDADOSFISC")});
}

// One change applied on its own, so that the sequence assigned to an insert is known.
QString applyOne(MethodContext &ctx, const TaxDetailLevel &level, const frame::DeltaPacket &delta,
                 const frame::DeltaChange &change)
{
    frame::DeltaPacket one;
    one.fields = delta.fields;
    one.changes = {change};
    return applyDelta(ctx, taxDetailTableSpec(level), one);
}

}  // namespace

const TableSpec &taxDetailTableSpec(const TaxDetailLevel &level)
{
    static const TableSpec specs[] = {specOf(defaultTaxLevel()), specOf(ncmTaxLevel()),
                                      specOf(productTaxLevel())};
    return specs[taxDetailLevels().indexOf(&level)];
}

QString saveTaxDetails(MethodContext &ctx, const TaxDetailLevel &level,
                       const frame::DeltaPacket &delta)
{
    const DeltaLayout layout(ctx.method, taxDetailTableSpec(level), delta);  // refuses a misfit
    QList<RowValues> posted;
    QSet<QString> changedRules;
    QString key;
    for (const frame::DeltaChange &change : delta.changes) {
        const RowValues before = valuesOf(layout, change.oldRow);
        RowValues after = valuesOf(layout, change.newRow);
        if (change.op != frame::ChangeOp::Delete) {
            if (change.op == frame::ChangeOp::Update)
                checkSameRecord(before, after);
            checkDetailReferences(ctx, level, after);
        }
        const QString saved = applyOne(ctx, level, delta, change);
        switch (change.op) {
            case frame::ChangeOp::Insert:
                after.insert(u"NRSEQDADOSFISC"_s, saved);
                break;
            case frame::ChangeOp::Update:
                moveMessages(ctx, level, after);
                break;
            case frame::ChangeOp::Delete:
                deleteMessages(ctx, before);
                break;
        }
        if (change.op != frame::ChangeOp::Delete) {
            key = saved;
            posted.append(after);
        }
        if (change.op != frame::ChangeOp::Update || change.oldRow != change.newRow)
            changedRules.insert(
                textOf(change.op == frame::ChangeOp::Delete ? before : after, "CDREGRAFISC"));
    }
    ctx.db.flush();
    // Against the list as the whole delta leaves it: two records of one delta may not
    // overlap each other either.
    for (const RowValues &row : posted)
        checkStoredOverlap(ctx, level, row);
    for (const QString &rule : changedRules)
        deactivateChangedRule(ctx, rule);
    return key;
}

}  // namespace server
