#include "db/Keys.h"
#include "server/errors/Errors.h"
#include "server/methods/LevelSave.h"
#include "server/methods/MethodsRegistry.h"
#include "server/methods/RuleLists.h"
#include "server/methods/RuleLock.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

using namespace Qt::StringLiterals;

// The saves of a rule's fiscal groups and of its free messages. Both check again what the
// screen checks before a post, and make an active rule inactive.

namespace server {

namespace {

bool ruleUsesGroups(MethodContext &ctx, const QString &rule)
{
    sql::Rows q =
        ctx.db.run(u"SELECT IDUTGRUPOFISCAL FROM REGRAFISCAL WHERE CDREGRAFISC = ?"_s, {rule});
    return q.next() && q.text(0).trimmed() == u"S"_s;
}

// A group is registered and is in the rule's list once; only a rule that uses fiscal groups
// takes one. Checked against the list as the delta leaves it so far.
void checkGroup(MethodContext &ctx, const RowValues &before, const RowValues &after)
{
    const QString rule = fieldText(after, u"CDREGRAFISC"_s);
    const QString group = fieldText(after, u"CDGRUPOFISC"_s);
    requireLockedRule(ctx, rule);
    if (!ruleUsesGroups(ctx, rule))
        throw RuleError(
            u"Inclusão não permitida. Trata-se de uma regra fiscal que não utiliza grupo "
            u"fiscal."_s);
    if (group.isEmpty())
        throw RuleError(u"Grupo Fiscal deve ser informado."_s);
    if (!ctx.db.run(u"SELECT 1 FROM GRUPOFISCAL WHERE CDGRUPOFISC = ?"_s, {group}).next())
        throw RuleError(u"Grupo Fiscal não cadastrado."_s);
    if (!before.isEmpty() && fieldText(before, u"CDGRUPOFISC"_s).toUpper() == group.toUpper())
        return;
    ctx.db.flush();  // the changes of the delta so far
    if (ctx.db
            .run(u"SELECT 1 FROM GRUPOFISCREGRA WHERE CDREGRAFISC = ? AND "
                 u"UPPER(CDGRUPOFISC) = UPPER(?)"_s,
                 {rule, group})
            .next())
        throw RuleError(u"Grupo Fiscal já cadastrado para a respectiva regra fiscal."_s);
}

// A rule that uses fiscal groups keeps at least one.
void checkGroupsLeft(MethodContext &ctx, const QString &rule)
{
    if (!ruleUsesGroups(ctx, rule))
        return;
    if (!ctx.db.run(u"SELECT 1 FROM GRUPOFISCREGRA WHERE CDREGRAFISC = ?"_s, {rule}).next())
        throw RuleError(
            u"Exclusão não permitida. Trata-se de uma regra fiscal que deve possuir um ou mais "
            u"grupos fiscais."_s);
}

const TableSpec &groupTableSpec()
{
    static const TableSpec layout = tableSpecOf(ruleGroupsRead().table, ruleGroupsRead().columns,
                                                {u"CDREGRAFISC"_s, u"CDGRUPOFISC"_s});
    return layout;
}

frame::Value setGrupoFiscRegra(MethodContext &ctx)
{
    LevelSave save;
    save.table = &groupTableSpec();
    save.identity = {u"CDREGRAFISC"_s};
    save.identityRefusal = u"A regra de um grupo fiscal não pode ser alterada."_s;
    save.checkPosted = checkGroup;
    save.checkRule = checkGroupsLeft;
    saveLevelRecords(ctx, save, ctx.delta(0));
    return frame::Value(QString());
}

void checkMessage(MethodContext &ctx, const RowValues &, const RowValues &after)
{
    requireLockedRule(ctx, fieldText(after, u"CDREGRAFISC"_s));
    if (fieldText(after, u"DSMENSREGRAFISC"_s).isEmpty())
        throw RuleError(u"Mensagem deve ser informada."_s);
}

// The server numbers every new message, whatever number it carried.
const TableSpec &messageTableSpec()
{
    static const TableSpec layout = [] {
        TableSpec s = tableSpecOf(ruleMessagesRead().table, ruleMessagesRead().columns,
                                  {u"CDREGRAFISC"_s, u"NRMENSREGRAFISC"_s});
        s.generated = {{u"NRMENSREGRAFISC"_s,
                        [](MethodContext &ctx, const RowValues &) {
                            return QVariant(
                                db::tenDigits(db::nextKey(ctx.db, db::keys::messageNumber())));
                        },
                        true}};
        s.returnedKey = u"NRMENSREGRAFISC"_s;
        return s;
    }();
    return layout;
}

// Answers the number of the last message inserted or updated.
frame::Value setMensagemRegra(MethodContext &ctx)
{
    LevelSave save;
    save.table = &messageTableSpec();
    save.identity = {u"CDREGRAFISC"_s, u"NRMENSREGRAFISC"_s};
    save.identityRefusal =
        u"A regra e o número de uma mensagem não podem ser alterados: exclua-a e inclua a "
        u"nova."_s;
    save.checkPosted = checkMessage;
    return frame::Value(saveLevelRecords(ctx, save, ctx.delta(0)));
}

}  // namespace

void registerRuleListSaveMethods(MethodTable &table)
{
    table.implement(u"setGrupoFiscRegra", setGrupoFiscRegra);
    table.implement(u"setMensagemRegra", setMensagemRegra);
}

}  // namespace server
