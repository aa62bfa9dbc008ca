#include "server/errors/Errors.h"
#include "server/methods/TaxDetailChecks.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

// The reference checks of the tax detail saves. An empty code is left to the screen's
// mandatory rules, which depend on the tax's usage flags; a code that is given must be
// registered. The texts are those the screen shows for the same refusals.

namespace server {

namespace {

QString textOf(const RowValues &row, const char *field)
{
    return row.value(QLatin1String(field)).toString().trimmed();
}

bool exists(MethodContext &ctx, const QString &sql, const sql::Params &params)
{
    return ctx.db.run(sql, params).next();
}

void checkRuleTax(MethodContext &ctx, const RowValues &row)
{
    const QString rule = textOf(row, "CDREGRAFISC");
    const QString tax = textOf(row, "CDIMPOSTO");
    if (rule.isEmpty())
        throw RuleError(u"Regra fiscal deve ser informada."_s);
    if (tax.isEmpty())
        throw RuleError(u"Imposto deve ser informado."_s);
    // On PostgreSQL the rule's tax stays locked until the request ends, so that two saves of
    // one list take turns and each one's overlap check sees the other's records.
    const QString sql =
        sql::lockingRead(ctx.db.product(),
                         u"SELECT 1 FROM IMPOSTOREGRA WHERE CDREGRAFISC = ? AND CDIMPOSTO = ? AND "
                         u"IDORIGEMPRODIMP = ?"_s);
    if (!exists(ctx, sql, {rule, tax, textOf(row, "IDORIGEMPRODIMP")}))
        throw RuleError(u"Imposto não cadastrado na regra fiscal para a origem informada."_s);
}

void checkFiscalCode(const RowValues &row)
{
    const QString code = textOf(row, "CDFISCAL");
    if (!code.isEmpty() && code != u"1"_s && code != u"2"_s && code != u"3"_s)
        throw RuleError(u"Código Fiscal não cadastrado."_s);
}

// The CST is registered under the tax's NF-e code, or under its own code when it has none.
void checkCst(MethodContext &ctx, const RowValues &row)
{
    const QString cst = textOf(row, "CDSITUTRIB");
    if (cst.isEmpty())
        return;
    if (!exists(ctx,
                u"SELECT 1 FROM IMPOSTO i JOIN PARAMCST c ON c.CDIMPOSTO = "
                u"COALESCE(NULLIF(i.CDIMPOSTONFE, ''), i.CDIMPOSTO) WHERE i.CDIMPOSTO = ? AND "
                u"UPPER(c.CDSITUTRIB) = UPPER(?)"_s,
                {textOf(row, "CDIMPOSTO"), cst}))
        throw RuleError(u"CST não cadastrado para o imposto."_s);
}

// The screen checks the CFOP of the taxes whose NF-e code is "00" only, and leaves the
// others alone.
void checkCfop(MethodContext &ctx, const RowValues &row)
{
    const QString cfop = textOf(row, "CDFISCOPER");
    if (cfop.isEmpty())
        return;
    sql::Rows tax = ctx.db.run(u"SELECT CDIMPOSTONFE FROM IMPOSTO WHERE CDIMPOSTO = ?"_s,
                               {textOf(row, "CDIMPOSTO")});
    if (!tax.next() || tax.text(0).trimmed() != u"00"_s)
        return;
    if (!exists(ctx, u"SELECT 1 FROM CFOPPADRAO WHERE UPPER(CDCFOPPADRAO) = UPPER(?)"_s, {cfop}))
        throw RuleError(u"CFOP não cadastrado."_s);
}

// One side's country, state of that country and municipality of that state.
void checkPlace(MethodContext &ctx, const RowValues &row, const char *country, const char *state,
                const char *city)
{
    const QString c = textOf(row, country), s = textOf(row, state), m = textOf(row, city);
    if (!c.isEmpty() && !exists(ctx, u"SELECT 1 FROM PAIS WHERE CDPAIS = ?"_s, {c}))
        throw RuleError(u"País não cadastrado."_s);
    if (!s.isEmpty() &&
        !exists(ctx, u"SELECT 1 FROM ESTADO WHERE CDPAIS = ? AND SGESTADO = ?"_s, {c, s}))
        throw RuleError(u"Estado não cadastrado para o país informado."_s);
    if (!m.isEmpty() && !exists(ctx,
                                u"SELECT 1 FROM MUNICIPIO WHERE CDPAIS = ? AND SGESTADO = ? AND "
                                u"CDMUNICIPIO = ?"_s,
                                {c, s, m}))
        throw RuleError(u"Município não cadastrado para o país e estado informados."_s);
}

void checkScopeKey(MethodContext &ctx, const TaxDetailLevel &level, const RowValues &row)
{
    if (&level == &ncmTaxLevel()) {
        const QString ncm = textOf(row, "CDCLASFISC");
        if (ncm.isEmpty())
            throw RuleError(u"Classificação Fiscal (NCM) deve ser informada."_s);
        if (!exists(ctx, u"SELECT 1 FROM CLASFISC WHERE CDCLASFISC = ?"_s, {ncm}))
            throw RuleError(u"Classificação Fiscal (NCM) não cadastrada."_s);
    } else if (&level == &productTaxLevel()) {
        const QString product = textOf(row, "CDPRODUTO");
        if (product.isEmpty())
            throw RuleError(u"Produto deve ser informado."_s);
        if (!exists(ctx, u"SELECT 1 FROM PRODUTO WHERE CDPRODUTO = ?"_s, {product}))
            throw RuleError(u"Produto não cadastrado."_s);
    }
}

}  // namespace

void checkDetailReferences(MethodContext &ctx, const TaxDetailLevel &level, const RowValues &row)
{
    checkRuleTax(ctx, row);
    checkScopeKey(ctx, level, row);
    checkFiscalCode(row);
    checkCst(ctx, row);
    checkCfop(ctx, row);
    checkPlace(ctx, row, "CDPAISORIG", "SGESTAORIG", "CDMUNIORIG");
    checkPlace(ctx, row, "CDPAISDEST", "SGESTADEST", "CDMUNIDEST");
}

}  // namespace server
