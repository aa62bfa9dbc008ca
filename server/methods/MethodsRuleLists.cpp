/*
 * Answers four read-only lists, each through readPacket, from a table description and one filter
 * made from the method's first argument. Two descriptions are kept here as statics; those of
 * messages and fiscal groups come from RuleLists.h, because the save methods build their table
 * layouts from them too.
 */
#include "server/methods/MethodsPacket.h"
#include "server/methods/MethodsRegistry.h"
#include "server/methods/ReadColumns.h"
#include "server/methods/RuleLists.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

// Small lists around a rule: the tax groups, and a rule's bindings, messages and fiscal
// groups.

namespace server {

namespace {

// "T": every tax group; a code: that group (empty when it is not registered).
frame::Value getAgrupImpostos(MethodContext &ctx)
{
    // Built on the first call and reused by later ones, so nothing of a request may go into it;
    // the code travels apart, as a filter.
    static const TableRead read{QStringLiteral("AGRUPIMPOSTOS"),
                                {storedText("CDGRUPIMPOSTO", 10), storedText("NMGRUPIMPOSTO", 30)},
                                QString(),
                                QStringLiteral("d.CDGRUPIMPOSTO")};
    return readPacket(ctx, read, {unlessAll("CDGRUPIMPOSTO", ctx.text(0))});
}

frame::Value getVinculoFisRegra(MethodContext &ctx)
{
    // The left joins keep a binding whose EMPRESA, TIPOOPERAC or GRUPOFISCAL row is missing, with
    // a null name. TIPOOPERAC is matched on both columns, since CDTIPOOPER alone could pair a
    // binding with a row of another IDENTRSAIDOP.
    static const TableRead read{
        QStringLiteral("VINCFISCREGRA"),
        {storedText("CDREGRAFISC", 10), storedText("NRVINCFISCREGRA", 10),
         storedText("CDEMPRESA", 2), storedText("IDENTRSAIDOP", 1), storedText("CDTIPOOPER", 2),
         storedText("CDINSCESTA", 16), storedText("CDGRUPOFISC", 3),
         joinedText("DSGRUPOFISC", 30, "g.DSGRUPOFISC"),
         joinedText("NMTIPOOPER", 30, "t.NMTIPOOPER"), joinedText("NMEMPRESA", 40, "e.NMEMPRESA"),
         stored(dateField("DTVALVINCFISC")), stored(numberField("NRORDPRIORIDADE"))},
        QStringLiteral(" LEFT JOIN EMPRESA e ON e.CDEMPRESA = d.CDEMPRESA"
                       " LEFT JOIN TIPOOPERAC t ON t.IDENTRSAIDOP = d.IDENTRSAIDOP"
                       " AND t.CDTIPOOPER = d.CDTIPOOPER"
                       " LEFT JOIN GRUPOFISCAL g ON g.CDGRUPOFISC = d.CDGRUPOFISC"),
        QStringLiteral("d.NRVINCFISCREGRA")};
    return readPacket(ctx, read, {exactly("CDREGRAFISC", ctx.text(0))});
}

frame::Value getMensagemRegra(MethodContext &ctx)
{
    // setMensagemRegra takes its table and columns from this same description, so a column changed
    // there affects both reading and saving.
    return readPacket(ctx, ruleMessagesRead(), {exactly("CDREGRAFISC", ctx.text(0))});
}

frame::Value getGrupoFiscRegra(MethodContext &ctx)
{
    return readPacket(ctx, ruleGroupsRead(), {exactly("CDREGRAFISC", ctx.text(0))});
}

}  // namespace

void registerRuleListMethods(MethodTable &table)
{
    table.implement(u"GetAgrupImpostos", getAgrupImpostos);
    table.implement(u"getVinculoFisRegra", getVinculoFisRegra);
    table.implement(u"getMensagemRegra", getMensagemRegra);
    table.implement(u"getGrupoFiscRegra", getGrupoFiscRegra);
}

}  // namespace server
