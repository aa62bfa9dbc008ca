#include "server/methods/DetailMessages.h"
#include "server/methods/MethodsRegistry.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/methods/TaxDetailSave.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

// The saves of the three tax detail levels and of their records' messages, and the read of
// the messages of one detail or CFOP record.

namespace server {

namespace {

frame::Value setImpostoPadrao(MethodContext &ctx)
{
    return frame::Value(saveTaxDetails(ctx, defaultTaxLevel(), ctx.delta(0)));
}

// The second argument, the names of the fields the screen found empty in its last NCM post
// (each followed by "|"), is accepted and not used: the delta's own cells say which fields
// are empty, and after a delete the list still describes the last record posted, not the
// one deleted. Every field is stored as the delta carries it.
frame::Value setImpostoNCM(MethodContext &ctx)
{
    return frame::Value(saveTaxDetails(ctx, ncmTaxLevel(), ctx.delta(0)));
}

frame::Value setImpostoProduto(MethodContext &ctx)
{
    return frame::Value(saveTaxDetails(ctx, productTaxLevel(), ctx.delta(0)));
}

frame::Value setMsgImpPad(MethodContext &ctx)
{
    return frame::Value(saveDetailMessages(ctx, defaultTaxLevel()));
}

frame::Value setMsgImpNCM(MethodContext &ctx)
{
    return frame::Value(saveDetailMessages(ctx, ncmTaxLevel()));
}

frame::Value setMsgImpProd(MethodContext &ctx)
{
    return frame::Value(saveDetailMessages(ctx, productTaxLevel()));
}

}  // namespace

void registerTaxDetailSaveMethods(MethodTable &table)
{
    table.implement(u"SetImpostoPadrao", setImpostoPadrao);
    table.implement(u"SetImpostoNCM", setImpostoNCM);
    table.implement(u"SetImpostoProduto", setImpostoProduto);
    table.implement(u"SetMsgImpPad", setMsgImpPad);
    table.implement(u"SetMsgImpNCM", setMsgImpNCM);
    table.implement(u"SetMsgImpProd", setMsgImpProd);
    table.implement(u"GetMensagem", detailOrCfopMessages);
}

}  // namespace server
