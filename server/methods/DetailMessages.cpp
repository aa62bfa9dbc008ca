#include "server/methods/DetailMessages.h"

#include "server/database/PacketFields.h"
#include "server/methods/RecordMessages.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

// The record's keys among the arguments (0 is the delta): rule, tax, [NCM or product,]
// sequence. The scope key is stored with the message but does not identify it.
MessageOwner ownerOf(const TaxDetailLevel &level)
{
    const bool ncm = level.scopeColumn == u"CDCLASFISC"_s;
    const bool product = level.scopeColumn == u"CDPRODUTO"_s;
    const int sequence = level.scopeColumn.isEmpty() ? 3 : 4;
    return {level.read.table,
            u"MENSDADOSFISC"_s,
            {{u"CDREGRAFISC"_s, 1, true, true},
             {u"CDIMPOSTO"_s, 2, true, true},
             {u"CDCLASFISC"_s, ncm ? 3 : -1, ncm, false},
             {u"CDPRODUTO"_s, product ? 3 : -1, product, false},
             {u"NRSEQDADOSFISC"_s, sequence, true, true}},
            {u"IDCFOPINTEREST"_s},
            QVariant(),
            u"Dado fiscal da mensagem não cadastrado."_s,
            u"A mensagem não pertence ao dado fiscal informado."_s};
}

const MessageOwner &messageOwner(const TaxDetailLevel &level)
{
    static const MessageOwner owners[] = {ownerOf(defaultTaxLevel()), ownerOf(ncmTaxLevel()),
                                          ownerOf(productTaxLevel())};
    return owners[taxDetailLevels().indexOf(&level)];
}

}  // namespace

const QList<frame::FieldDef> &messageFields()
{
    static const QList<frame::FieldDef> fields{
        textField("CDREGRAFISC", 10), textField("CDIMPOSTO", 2),
        textField("CDCLASFISC", 10),  textField("NRSEQDADOSFISC", 10),
        textField("CDPRODUTO", 10),   textField("IDCFOPINTEREST", 1),
        textField("NRSEQMSG", 4),     textField("DSMENSAGEM", 120)};
    return fields;
}

QString saveDetailMessages(MethodContext &ctx, const TaxDetailLevel &level)
{
    return saveRecordMessages(ctx, messageOwner(level));
}

}  // namespace server
