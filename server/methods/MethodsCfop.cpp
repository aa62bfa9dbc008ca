/*
 * Binds the CFOP method names to thin handlers that choose a level and pass the request's
 * arguments on. Reads go to cfopPacket with the rule and scope key, record saves to
 * saveCfopRecords with the delta in argument 0, and message saves to saveCfopMessages, which reads
 * its own arguments from the context.
 */
#include "server/methods/CfopLevels.h"
#include "server/methods/CfopSave.h"
#include "server/methods/MethodsRegistry.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

// The CFOP records of a rule and their messages, read and saved one level per method.

namespace server {

namespace {

frame::Value getPadraoCFOP(MethodContext &ctx)
{
    // The default level has no scope key to send; cfopPacket ignores the "T" there.
    return cfopPacket(ctx, defaultCfopLevel(), ctx.text(0), QStringLiteral("T"));
}

frame::Value getNCMCFOP(MethodContext &ctx)
{
    return cfopPacket(ctx, ncmCfopLevel(), ctx.text(0), ctx.text(1));
}

frame::Value getCFOP(MethodContext &ctx)
{
    // The names without a level, getCFOP and setCFOP, stand for the product level.
    return cfopPacket(ctx, productCfopLevel(), ctx.text(0), ctx.text(1));
}

frame::Value setPadraoCFOP(MethodContext &ctx)
{
    saveCfopRecords(ctx, defaultCfopLevel(), ctx.delta(0));
    // Success answers an empty text; a refusal leaves as an exception before this line.
    return frame::Value(QString());
}

frame::Value setNCMCFOP(MethodContext &ctx)
{
    saveCfopRecords(ctx, ncmCfopLevel(), ctx.delta(0));
    return frame::Value(QString());
}

frame::Value setCFOP(MethodContext &ctx)
{
    saveCfopRecords(ctx, productCfopLevel(), ctx.delta(0));
    return frame::Value(QString());
}

frame::Value setMsgCFOPPad(MethodContext &ctx)
{
    return frame::Value(saveCfopMessages(ctx, defaultCfopLevel()));
}

frame::Value setMsgNCMCFOP(MethodContext &ctx)
{
    return frame::Value(saveCfopMessages(ctx, ncmCfopLevel()));
}

frame::Value setMsgCFOPProd(MethodContext &ctx)
{
    return frame::Value(saveCfopMessages(ctx, productCfopLevel()));
}

}  // namespace

void registerCfopMethods(MethodTable &table)
{
    // The registered names, not the function names, identify the methods: the saves are registered
    // with a capital S.
    table.implement(u"getPadraoCFOP", getPadraoCFOP);
    table.implement(u"getNCMCFOP", getNCMCFOP);
    table.implement(u"getCFOP", getCFOP);
    table.implement(u"SetPadraoCFOP", setPadraoCFOP);
    table.implement(u"SetNCMCFOP", setNCMCFOP);
    table.implement(u"SetCFOP", setCFOP);
    table.implement(u"SetMsgCFOPPad", setMsgCFOPPad);
    table.implement(u"SetMsgNCMCFOP", setMsgNCMCFOP);
    table.implement(u"SetMsgCFOPProd", setMsgCFOPProd);
}

}  // namespace server
