#include "server/database/Sql.h"
#include "server/errors/Errors.h"
#include "server/methods/FiscalCodeTables.h"
#include "server/methods/MethodsRegistry.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

// The detail records of one tax of a rule: each level alone, or the three levels with the
// code tables in one answer when the screen moves to a tax.

namespace server {

namespace {

bool exists(MethodContext &ctx, const QString &sql, const QString &value)
{
    QSqlQuery q = exec(ctx.db, sql, {value});
    return q.next();
}

frame::Value failure(const QString &message)
{
    return frame::Value::fromArray({frame::Value(QStringLiteral("N")), frame::Value(message)});
}

// rule; tax; "T" or a scope key; origin; optionally the version of the code tables the
// caller holds. Answers ["S", default level, NCM level, product level, the four code
// tables] and, when the version came, the current version as element 8, with the four
// tables null when the caller's are current (FiscalCodeTables.h). Its failures travel
// inside the result, as ["N", text]. A tax row still being inserted has no rule or tax code
// yet: it gets empty levels, so the screen can go on with the insert.
frame::Value getImpostoGeral(MethodContext &ctx)
{
    const QString rule = ctx.text(0);
    const QString tax = ctx.text(1);
    const QString scope = ctx.text(2);
    const QString origin = ctx.text(3);
    const std::optional<QString> heldTables =
        ctx.has(4) ? std::optional<QString>(ctx.text(4)) : std::nullopt;
    try {
        if (!rule.isEmpty() &&
            !exists(ctx, QStringLiteral("SELECT 1 FROM REGRAFISCAL WHERE CDREGRAFISC = ?"), rule))
            return failure(QStringLiteral("Regra fiscal não cadastrada."));
        if (!tax.isEmpty() &&
            !exists(ctx, QStringLiteral("SELECT 1 FROM IMPOSTO WHERE CDIMPOSTO = ?"), tax))
            return failure(QStringLiteral("Imposto não cadastrado."));
        frame::ValueList answer{frame::Value(QStringLiteral("S"))};
        for (const TaxDetailLevel *level : taxDetailLevels())
            answer.append(taxDetailPacket(ctx, *level, rule, tax, scope, origin));
        appendFiscalCodeTables(ctx, heldTables, answer);
        return frame::Value::fromArray(std::move(answer));
    } catch (const MethodError &e) {
        return failure(e.message());
    }
}

frame::Value getImpostoPadrao(MethodContext &ctx)
{
    return taxDetailPacket(ctx, defaultTaxLevel(), ctx.text(0), ctx.text(1), QStringLiteral("T"),
                           ctx.text(2));
}

frame::Value getImpostoNCM(MethodContext &ctx)
{
    return taxDetailPacket(ctx, ncmTaxLevel(), ctx.text(0), ctx.text(1), ctx.text(2), ctx.text(3));
}

frame::Value getImpostoProduto(MethodContext &ctx)
{
    return taxDetailPacket(ctx, productTaxLevel(), ctx.text(0), ctx.text(1), ctx.text(2),
                           ctx.text(3));
}

}  // namespace

void registerTaxDetailMethods(MethodTable &table)
{
    table.implement(u"getImpostoGeral", getImpostoGeral);
    table.implement(u"getImpostoPadrao", getImpostoPadrao);
    table.implement(u"getImpostoNCM", getImpostoNCM);
    table.implement(u"getImpostoProduto", getImpostoProduto);
}

}  // namespace server
