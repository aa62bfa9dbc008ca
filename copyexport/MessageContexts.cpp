/*
 * Maps a context code to its detail record set and to the fields that identify its messages, then
 * builds the GetMensagem arguments from that set's current row. A field the context does not use
 * keeps its place as an empty string, so the positions never shift.
 */
#include "copyexport/MessageContexts.h"

#include "frame/core/RecordSet.h"

#include <iterator>

namespace {

constexpr MessageContext kContexts[] = {
    {.code = u"IP", .detailSet = "cdsImpostoPadrao", .tax = true, .sequence = true},
    {.code = u"IN", .detailSet = "cdsImpostoNCM", .tax = true, .ncm = true, .sequence = true},
    {.code = u"IR",
     .detailSet = "cdsImpostoProduto",
     .tax = true,
     .sequence = true,
     .product = true},
    {.code = u"CP", .detailSet = "cdsPadraoCFOP", .interstate = true},
    {.code = u"CN", .detailSet = "cdsNCMCFOP", .ncm = true, .interstate = true},
    {.code = u"CR", .detailSet = "cdsCFOP", .product = true, .interstate = true},
};

QString fieldIf(bool used, const frame::RecordSet &detail, const char16_t *name)
{
    // With no current record even the rule's code comes out empty.
    if (!used || !detail.isActive() || detail.isEmpty())
        return QString();
    const frame::Field *field = detail.field(QStringView(name));
    return field ? field->asString() : QString();
}

}  // namespace

const MessageContext *messageContext(QStringView code)
{
    for (const MessageContext &context : kContexts) {
        // The match is exact, letter case included. The entry returned is static, so the editor
        // can keep the pointer.
        if (code == QStringView(context.code))
            return &context;
    }
    return nullptr;
}

frame::ValueList messageLoadArguments(const MessageContext &context, const frame::RecordSet &detail)
{
    // For "CN" the list is the rule, empty, the NCM, empty, empty, the scope and "CN".
    return {frame::Value(fieldIf(true, detail, u"CDREGRAFISC")),
            frame::Value(fieldIf(context.tax, detail, u"CDIMPOSTO")),
            frame::Value(fieldIf(context.ncm, detail, u"CDCLASFISC")),
            frame::Value(fieldIf(context.sequence, detail, u"NRSEQDADOSFISC")),
            frame::Value(fieldIf(context.product, detail, u"CDPRODUTO")),
            frame::Value(fieldIf(context.interstate, detail, u"IDCFOPINTEREST")),
            frame::Value(QString::fromUtf16(context.code))};
}
