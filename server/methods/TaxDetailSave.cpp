#include "server/methods/TaxDetailSave.h"

#include "db/Keys.h"
#include "server/delta/DeltaResolver.h"
#include "server/methods/LevelSave.h"
#include "server/methods/TaxDetailChecks.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

TableSpec specOf(const TaxDetailLevel &level)
{
    TableSpec layout = tableSpecOf(level.read.table, level.read.columns,
                                   {u"CDREGRAFISC"_s, u"CDIMPOSTO"_s, u"NRSEQDADOSFISC"_s});
    layout.generated = {{u"NRSEQDADOSFISC"_s,
                         [](MethodContext &ctx, const RowValues &) {
                             return QVariant(
                                 db::tenDigits(db::nextKey(ctx.db, db::keys::detailSequence())));
                         },
                         true}};
    layout.returnedKey = u"NRSEQDADOSFISC"_s;
    return layout;
}

QString textOf(const RowValues &row, const char *field)
{
    return fieldText(row, QLatin1String(field));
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
        {fieldText(after, level.scopeColumn), textOf(after, "CDREGRAFISC"),
         textOf(after, "CDIMPOSTO"), textOf(after, "NRSEQDADOSFISC")});
}

// A record stays in its rule and tax: another rule or tax is another record. A record refers
// only to registered codes; its scope is checked against its list once the delta is written,
// so that two records of one delta may not overlap each other either.
LevelSave levelSaveOf(const TaxDetailLevel &level)
{
    LevelSave save;
    save.table = &taxDetailTableSpec(level);
    save.identity = {u"CDREGRAFISC"_s, u"CDIMPOSTO"_s, u"NRSEQDADOSFISC"_s};
    save.identityRefusal =
        u"A regra, o imposto e a sequência de um dado fiscal não podem ser alterados: "
        u"exclua-o e inclua o novo."_s;
    save.checkPosted = [&level](MethodContext &ctx, const RowValues &, const RowValues &after) {
        checkDetailReferences(ctx, level, after);
    };
    save.followChange = [&level](MethodContext &ctx, const RowValues &before,
                                 const RowValues &after) {
        if (after.isEmpty())
            deleteMessages(ctx, before);
        else if (!before.isEmpty())
            moveMessages(ctx, level, after);
    };
    save.checkStored = [&level](MethodContext &ctx, const RowValues &row) {
        checkStoredOverlap(ctx, level, row);
    };
    return save;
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
    return saveLevelRecords(ctx, levelSaveOf(level), delta);
}

}  // namespace server
