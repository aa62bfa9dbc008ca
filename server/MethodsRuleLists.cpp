#include "server/MethodContext.h"
#include "server/MethodTable.h"
#include "server/MethodsPacket.h"
#include "server/MethodsRegistry.h"
#include "server/ReadColumns.h"

// Small lists around a rule: the tax groups, and a rule's bindings, messages and fiscal
// groups.

namespace server {

namespace {

ReadColumn text(const char *name, int size)
{
    return stored(textField(name, size));
}

ReadColumn name(const char *field, int size, const char *expression)
{
    return joined(textField(field, size), expression);
}

// "T": every tax group; a code: that group (empty when it is not registered).
frame::Value getAgrupImpostos(MethodContext &ctx)
{
    static const TableRead read{QStringLiteral("AGRUPIMPOSTOS"),
                                {text("CDGRUPIMPOSTO", 10), text("NMGRUPIMPOSTO", 30)},
                                QString(),
                                QStringLiteral("d.CDGRUPIMPOSTO")};
    return readPacket(ctx, read, {unlessAll("CDGRUPIMPOSTO", ctx.text(0))});
}

frame::Value getVinculoFisRegra(MethodContext &ctx)
{
    static const TableRead read{
        QStringLiteral("VINCFISCREGRA"),
        {text("CDREGRAFISC", 10), text("NRVINCFISCREGRA", 10), text("CDEMPRESA", 2),
         text("IDENTRSAIDOP", 1), text("CDTIPOOPER", 2), text("CDINSCESTA", 16),
         text("CDGRUPOFISC", 3), name("DSGRUPOFISC", 30, "g.DSGRUPOFISC"),
         name("NMTIPOOPER", 30, "t.NMTIPOOPER"), name("NMEMPRESA", 40, "e.NMEMPRESA"),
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
    static const TableRead read{
        QStringLiteral("MENSREGRAFISC"),
        {text("CDREGRAFISC", 10), text("NRMENSREGRAFISC", 10), text("DSMENSREGRAFISC", 150)},
        QString(),
        QStringLiteral("d.NRMENSREGRAFISC")};
    return readPacket(ctx, read, {exactly("CDREGRAFISC", ctx.text(0))});
}

frame::Value getGrupoFiscRegra(MethodContext &ctx)
{
    static const TableRead read{
        QStringLiteral("GRUPOFISCREGRA"),
        {text("CDREGRAFISC", 10), text("CDGRUPOFISC", 3), name("DSGRUPOFISC", 30, "g.DSGRUPOFISC")},
        QStringLiteral(" LEFT JOIN GRUPOFISCAL g ON g.CDGRUPOFISC = d.CDGRUPOFISC"),
        QStringLiteral("d.CDGRUPOFISC")};
    return readPacket(ctx, read, {exactly("CDREGRAFISC", ctx.text(0))});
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
