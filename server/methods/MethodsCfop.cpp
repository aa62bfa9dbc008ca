#include "server/methods/CfopLevels.h"
#include "server/methods/MethodsRegistry.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

// The CFOP records of a rule, one level per method.

namespace server {

namespace {

frame::Value getPadraoCFOP(MethodContext &ctx)
{
    return cfopPacket(ctx, defaultCfopLevel(), ctx.text(0), QStringLiteral("T"));
}

frame::Value getNCMCFOP(MethodContext &ctx)
{
    return cfopPacket(ctx, ncmCfopLevel(), ctx.text(0), ctx.text(1));
}

frame::Value getCFOP(MethodContext &ctx)
{
    return cfopPacket(ctx, productCfopLevel(), ctx.text(0), ctx.text(1));
}

}  // namespace

void registerCfopMethods(MethodTable &table)
{
    table.implement(u"getPadraoCFOP", getPadraoCFOP);
    table.implement(u"getNCMCFOP", getNCMCFOP);
    table.implement(u"getCFOP", getCFOP);
}

}  // namespace server
