/*
 * Saves CFOP records and their messages for one level by configuring the shared savers.
 * saveCfopRecords passes saveLevelRecords a LevelSave with the level's key columns, its checks and
 * followMessages, which keeps MENSCFOPREGRA in step with a moved or deleted record.
 * saveCfopMessages passes saveRecordMessages the MessageOwner that says which arguments name the
 * record. Table specs and owners are built once and chosen by the level's position in
 * cfopLevels().
 */
#include "server/methods/CfopSave.h"

#include "server/delta/DeltaResolver.h"
#include "server/methods/CfopChecks.h"
#include "server/methods/CfopLevels.h"
#include "server/methods/LevelSave.h"
#include "server/methods/RecordMessages.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

const QList<const CfopLevel *> &cfopLevels()
{
    // The order here must match the arrays in cfopTableSpec and messageOwner, which are indexed by
    // the position found in this list.
    static const QList<const CfopLevel *> levels{&defaultCfopLevel(), &ncmCfopLevel(),
                                                 &productCfopLevel()};
    return levels;
}

// A record is named by its rule, its scope key and its state scope.
TableSpec specOf(const CfopLevel &level)
{
    QStringList keys{u"CDREGRAFISC"_s};
    if (!level.scopeColumn.isEmpty())
        keys.append(level.scopeColumn);
    keys.append(u"IDCFOPINTEREST"_s);
    return tableSpecOf(level.read.table, level.read.columns, keys);
}

const TableSpec &cfopTableSpec(const CfopLevel &level)
{
    static const TableSpec specs[] = {specOf(defaultCfopLevel()), specOf(ncmCfopLevel()),
                                      specOf(productCfopLevel())};
    // indexOf compares pointers, so level must be one of the three shared objects; a copy would
    // give -1, outside the array.
    return specs[cfopLevels().indexOf(&level)];
}

// The messages' key columns of a record; the other level's scope column is stored empty.
QStringList messageKeys(const RowValues &row)
{
    return {fieldText(row, u"CDREGRAFISC"_s), fieldText(row, u"CDCLASFISC"_s),
            fieldText(row, u"CDPRODUTO"_s), fieldText(row, u"IDCFOPINTEREST"_s)};
}

sql::Params paramsOf(const QStringList &values)
{
    sql::Params params;
    for (const QString &v : values)
        params.append(v);
    return params;
}

void followMessages(MethodContext &ctx, const RowValues &before, const RowValues &after)
{
    // An inserted record has no earlier key under which messages could be stored.
    if (before.isEmpty())
        return;
    if (after.isEmpty()) {
        ctx.db.defer(
            u"DELETE FROM MENSCFOPREGRA WHERE CDREGRAFISC = ? AND CDCLASFISC = ? AND "
            u"CDPRODUTO = ? AND IDCFOPINTEREST = ?"_s,
            paramsOf(messageKeys(before)));
        return;
    }
    const QStringList from = messageKeys(before), to = messageKeys(after);
    if (from != to)
        ctx.db.defer(
            u"UPDATE MENSCFOPREGRA SET CDREGRAFISC = ?, CDCLASFISC = ?, CDPRODUTO = ?, "
            u"IDCFOPINTEREST = ? WHERE CDREGRAFISC = ? AND CDCLASFISC = ? AND "
            u"CDPRODUTO = ? AND IDCFOPINTEREST = ?"_s,
            paramsOf(to + from));
}

LevelSave levelSaveOf(const CfopLevel &level)
{
    LevelSave save;
    save.table = &cfopTableSpec(level);
    save.identity = {u"CDREGRAFISC"_s};
    save.identityRefusal = u"A regra de um CFOP não pode ser alterada: exclua-o e inclua o novo."_s;
    // The lambda holds the level by reference, so the level must outlive the save, as the static
    // ones do.
    save.checkPosted = [&level](MethodContext &ctx, const RowValues &before,
                                const RowValues &after) {
        checkCfopRecord(ctx, level, after);
        checkCfopScopeFree(ctx, level, before, after);
    };
    save.followChange = followMessages;
    return save;
}

// The record's keys among the arguments (0 is the delta): rule, [NCM or product,] state
// scope. A message of the default level has both scope columns empty.
MessageOwner ownerOf(const CfopLevel &level)
{
    const bool ncm = level.scopeColumn == u"CDCLASFISC"_s;
    const bool product = level.scopeColumn == u"CDPRODUTO"_s;
    // With no scope column the arguments are rule 1 and state scope 2; an NCM or product takes
    // position 2 and pushes the state scope to 3. -1 marks a scope column that no argument fills.
    return {level.read.table,
            u"MENSCFOPREGRA"_s,
            {{u"CDREGRAFISC"_s, 1, true, true},
             {u"CDCLASFISC"_s, ncm ? 2 : -1, ncm, true},
             {u"CDPRODUTO"_s, product ? 2 : -1, product, true},
             {u"IDCFOPINTEREST"_s, level.scopeColumn.isEmpty() ? 2 : 3, true, true}},
            {u"CDIMPOSTO"_s, u"NRSEQDADOSFISC"_s},
            QVariant(QStringLiteral("")),
            u"CFOP da mensagem não cadastrado."_s,
            u"A mensagem não pertence ao CFOP informado."_s};
}

const MessageOwner &messageOwner(const CfopLevel &level)
{
    static const MessageOwner owners[] = {ownerOf(defaultCfopLevel()), ownerOf(ncmCfopLevel()),
                                          ownerOf(productCfopLevel())};
    return owners[cfopLevels().indexOf(&level)];
}

}  // namespace

void saveCfopRecords(MethodContext &ctx, const CfopLevel &level, const frame::DeltaPacket &delta)
{
    saveLevelRecords(ctx, levelSaveOf(level), delta);
}

QString saveCfopMessages(MethodContext &ctx, const CfopLevel &level)
{
    return saveRecordMessages(ctx, messageOwner(level));
}

}  // namespace server
