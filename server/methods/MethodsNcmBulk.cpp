#include "server/errors/Errors.h"
#include "server/methods/MethodsPacket.h"
#include "server/methods/MethodsRegistry.h"
#include "server/methods/NcmCfopReplication.h"
#include "server/methods/NcmDetailReplication.h"
#include "server/methods/NcmExclusion.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

using namespace Qt::StringLiterals;

// "Operação por NCM": the NCM list to choose from, and the copies and removals of NCM records
// over the chosen codes. Each answers the BulkOutcome of NcmTargets.h; a refusal (an
// unregistered rule or NCM, a record gone) changes nothing, the request's transaction being
// rolled back.

namespace server {

namespace {

void requireRule(MethodContext &ctx, const QString &rule)
{
    if (!ctx.db.run(u"SELECT 1 FROM REGRAFISCAL WHERE CDREGRAFISC = ?"_s, {rule}).next())
        throw RuleError(u"Regra fiscal %1 não cadastrada."_s.arg(rule));
}

// Every NCM code with its mark (IDMARCADO "N") for the multiple choice: fields IDMARCADO
// string(1), CDCLASFISC string(10), DSCLASFISC string(50).
frame::Value getClassFiscLista(MethodContext &ctx)
{
    static const QList<frame::FieldDef> fields{{u"IDMARCADO"_s, frame::FieldType::String, 1},
                                               {u"CDCLASFISC"_s, frame::FieldType::String, 10},
                                               {u"DSCLASFISC"_s, frame::FieldType::String, 50}};
    return packetOf(ctx,
                    u"SELECT 'N' AS IDMARCADO, CDCLASFISC, SUBSTR(DSCLASFISC, 1, 50) AS DSCLASFISC "
                    u"FROM CLASFISC ORDER BY CDCLASFISC"_s,
                    {}, fields);
}

// rule; tax; product; the product record's sequence; the NCM to copy it to.
frame::Value setReplicaNCM(MethodContext &ctx)
{
    requireRule(ctx, ctx.text(0));
    return replicateDetailToNcms(ctx, productTaxLevel(),
                                 {ctx.text(0), ctx.text(1), ctx.text(2), ctx.text(3)},
                                 chosenNcmCodes(ctx.text(4)))
        .toValue();
}

// rule; tax; the NCM record's NCM; its sequence; the chosen NCMs.
frame::Value setReplicaImpostoNCM(MethodContext &ctx)
{
    requireRule(ctx, ctx.text(0));
    return replicateDetailToNcms(ctx, ncmTaxLevel(),
                                 {ctx.text(0), ctx.text(1), ctx.text(2), ctx.text(3)},
                                 chosenNcmCodes(ctx.text(4)))
        .toValue();
}

// rule; the NCM CFOP record's NCM; its interstate flag; the chosen NCMs.
frame::Value setReplicaNCMCFOP(MethodContext &ctx)
{
    requireRule(ctx, ctx.text(0));
    return replicateNcmCfop(ctx, ctx.text(0), ctx.text(1), ctx.text(2), chosenNcmCodes(ctx.text(3)))
        .toValue();
}

// rule; the NCM; tax.
frame::Value setExclusaoNCM(MethodContext &ctx)
{
    requireRule(ctx, ctx.text(0));
    return removeNcmDetails(ctx, ctx.text(0), ctx.text(2), chosenNcmCodes(ctx.text(1))).toValue();
}

// rule; tax; the chosen NCMs.
frame::Value setExclusaoNCMImposto(MethodContext &ctx)
{
    requireRule(ctx, ctx.text(0));
    return removeNcmDetails(ctx, ctx.text(0), ctx.text(1), chosenNcmCodes(ctx.text(2))).toValue();
}

// rule; the chosen NCMs.
frame::Value setExclusaoNCMCFOP(MethodContext &ctx)
{
    requireRule(ctx, ctx.text(0));
    return removeNcmCfops(ctx, ctx.text(0), chosenNcmCodes(ctx.text(1))).toValue();
}

}  // namespace

void registerNcmBulkMethods(MethodTable &table)
{
    table.implement(u"getClassFiscLista", getClassFiscLista);
    table.implement(u"setReplicaNCM", setReplicaNCM);
    table.implement(u"setReplicaImpostoNCM", setReplicaImpostoNCM);
    table.implement(u"setReplicaNCMCFOP", setReplicaNCMCFOP);
    table.implement(u"setExclusaoNCM", setExclusaoNCM);
    table.implement(u"setExclusaoNCMImposto", setExclusaoNCMImposto);
    table.implement(u"setExclusaoNCMCFOP", setExclusaoNCMCFOP);
}

}  // namespace server
