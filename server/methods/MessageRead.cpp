#include "server/errors/Errors.h"
#include "server/methods/DetailMessages.h"
#include "server/methods/MethodsPacket.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

// GetMensagem: rule, tax, NCM, detail sequence, product, interstate flag, context. Each
// context names the arguments that pick one record's messages; the others come empty.

namespace server {

namespace {

struct Filter
{
    const char *column;
    int argument;  // -1: the column must be empty (a CFOP message of another level)
};

struct MessageContext
{
    const char16_t *code;
    bool cfop;
    std::initializer_list<Filter> filters;
};

const MessageContext kContexts[] = {
    {u"IP", false, {{"CDREGRAFISC", 0}, {"CDIMPOSTO", 1}, {"NRSEQDADOSFISC", 3}}},
    {u"IN",
     false,
     {{"CDREGRAFISC", 0}, {"CDIMPOSTO", 1}, {"CDCLASFISC", 2}, {"NRSEQDADOSFISC", 3}}},
    {u"IR", false, {{"CDREGRAFISC", 0}, {"CDIMPOSTO", 1}, {"NRSEQDADOSFISC", 3}, {"CDPRODUTO", 4}}},
    {u"CP",
     true,
     {{"CDREGRAFISC", 0}, {"CDCLASFISC", -1}, {"CDPRODUTO", -1}, {"IDCFOPINTEREST", 5}}},
    {u"CN",
     true,
     {{"CDREGRAFISC", 0}, {"CDCLASFISC", 2}, {"CDPRODUTO", -1}, {"IDCFOPINTEREST", 5}}},
    {u"CR",
     true,
     {{"CDREGRAFISC", 0}, {"CDCLASFISC", -1}, {"CDPRODUTO", 4}, {"IDCFOPINTEREST", 5}}},
};

// The list's fields from either table; what a table lacks reads as null.
const char *const kDetailColumns =
    "CDREGRAFISC, CDIMPOSTO, CDCLASFISC, NRSEQDADOSFISC, CDPRODUTO, "
    "CAST(NULL AS VARCHAR(1)) AS IDCFOPINTEREST, NRSEQMSG, DSMENSAGEM";
const char *const kCfopColumns =
    "CDREGRAFISC, CAST(NULL AS VARCHAR(2)) AS CDIMPOSTO, CDCLASFISC, "
    "CAST(NULL AS VARCHAR(10)) AS NRSEQDADOSFISC, CDPRODUTO, IDCFOPINTEREST, NRSEQMSG, "
    "DSMENSAGEM";

const MessageContext &contextOf(const QString &code)
{
    for (const MessageContext &c : kContexts) {
        if (code == QStringView(c.code))
            return c;
    }
    throw RuleError(u"Contexto de mensagem desconhecido: use IP, IN, IR, CP, CN ou CR."_s);
}

}  // namespace

frame::Value detailOrCfopMessages(MethodContext &ctx)
{
    const MessageContext &context = contextOf(ctx.text(6).trimmed().toUpper());
    QStringList terms;
    sql::Params params;
    for (const Filter &f : context.filters) {
        if (f.argument < 0) {
            terms.append(u"COALESCE(%1, '') = ''"_s.arg(QLatin1String(f.column)));
        } else {
            terms.append(u"%1 = ?"_s.arg(QLatin1String(f.column)));
            params.append(ctx.text(f.argument).trimmed());
        }
    }
    const QString sql = u"SELECT %1 FROM %2 WHERE %3 ORDER BY NRSEQMSG"_s.arg(
        QLatin1String(context.cfop ? kCfopColumns : kDetailColumns),
        context.cfop ? u"MENSCFOPREGRA"_s : u"MENSDADOSFISC"_s, terms.join(u" AND "_s));
    return packetOf(ctx, sql, params, messageFields());
}

}  // namespace server
