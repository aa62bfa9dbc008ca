/*
 * Checks a CFOP record before it is saved, throwing a RuleError with the user's message at the
 * first rule it breaks. checkCfopRecord looks at the record alone: its rule, the NCM or product
 * its level is scoped by, and its codes against their tables. checkCfopScopeFree compares it with
 * the other records of the same list, so that their interstate scopes do not overlap.
 */
#include "server/methods/CfopChecks.h"

#include "server/errors/Errors.h"
#include "server/methods/CfopLevels.h"
#include "server/methods/LevelSave.h"
#include "server/methods/RuleLock.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

bool exists(MethodContext &ctx, const QString &sql, const sql::Params &params)
{
    return ctx.db.run(sql, params).next();
}

// The screen accepts an NCM the registry holds only as the start of longer codes, as typed.
void checkNcm(MethodContext &ctx, const QString &ncm)
{
    // Tested first because a zero-length prefix equals an empty string on PostgreSQL, so an empty
    // code would be found. A typed "8471" is compared with the first 4 characters of each stored
    // code.
    if (ncm.isEmpty())
        throw RuleError(u"Classificação Fiscal deve ser informada."_s);
    // The length is a number counted here, not the caller's text.
    if (!exists(ctx,
                u"SELECT 1 FROM CLASFISC WHERE SUBSTR(CDCLASFISC, 1, %1) = ?"_s.arg(ncm.size()),
                {ncm}))
        throw RuleError(u"Classificação Fiscal não cadastrada."_s);
}

void checkProduct(MethodContext &ctx, const QString &product)
{
    if (product.isEmpty())
        throw RuleError(u"Produto deve ser informado."_s);
    if (!exists(ctx, u"SELECT 1 FROM PRODUTO WHERE CDPRODUTO = ?"_s, {product}))
        throw RuleError(u"Produto não cadastrado."_s);
}

void checkCfop(MethodContext &ctx, const QString &cfop)
{
    if (cfop.isEmpty())
        throw RuleError(u"CFOP deve ser informado"_s);
    if (!exists(ctx, u"SELECT 1 FROM CFOPPADRAO WHERE UPPER(CDCFOPPADRAO) = UPPER(?)"_s, {cfop}))
        throw RuleError(u"CFOP não cadastrado."_s);
}

void checkDocumentModel(MethodContext &ctx, const QString &model)
{
    // The model is optional: an empty one passes without a query.
    if (!model.isEmpty() &&
        !exists(ctx, u"SELECT 1 FROM MODDOCFISC WHERE CDMODDOCFISC = ?"_s, {model}))
        throw RuleError(u"Documento Fiscal não cadastrado."_s);
}

void checkStateScope(const RowValues &row)
{
    const QString scope = fieldText(row, u"IDCFOPINTEREST"_s);
    if (scope != u"E"_s && scope != u"I"_s && scope != u"T"_s)
        throw RuleError(
            u"Operação Interestadual deve ser Estadual (E), Interestadual (I) ou Todas (T)."_s);
    if (scope == u"E"_s && (fieldText(row, u"IDDIFEALIQ"_s) == u"S"_s ||
                            fieldText(row, u"IDDIFALIQCUSPR"_s) == u"S"_s))
        throw RuleError(
            u"Diferencial de alíquota é utilizado somente em operações interestaduais."_s);
}

QString duplicateText(const CfopLevel &level)
{
    if (level.scopeColumn == u"CDCLASFISC"_s)
        return u"Classificação Fiscal já cadastrada."_s;
    if (level.scopeColumn == u"CDPRODUTO"_s)
        return u"Produto já cadastrado."_s;
    return u"Registro já cadastrado."_s;
}

// Two records share a list when they have the same rule and, at a level with a scope column, the
// same value in it.
bool sameList(const CfopLevel &level, const RowValues &a, const RowValues &b)
{
    return fieldText(a, u"CDREGRAFISC"_s) == fieldText(b, u"CDREGRAFISC"_s) &&
           (level.scopeColumn.isEmpty() ||
            fieldText(a, level.scopeColumn) == fieldText(b, level.scopeColumn));
}

}  // namespace

// A level whose scope column is neither of these two gets no NCM or product check; the remaining
// checks apply to each level.
void checkCfopRecord(MethodContext &ctx, const CfopLevel &level, const RowValues &row)
{
    requireLockedRule(ctx, fieldText(row, u"CDREGRAFISC"_s));
    if (level.scopeColumn == u"CDCLASFISC"_s)
        checkNcm(ctx, fieldText(row, level.scopeColumn));
    else if (level.scopeColumn == u"CDPRODUTO"_s)
        checkProduct(ctx, fieldText(row, level.scopeColumn));
    checkCfop(ctx, fieldText(row, u"CDFISCOPER"_s));
    checkDocumentModel(ctx, fieldText(row, u"CDMODDOCFISC"_s));
    checkStateScope(row);
}

void checkCfopScopeFree(MethodContext &ctx, const CfopLevel &level, const RowValues &before,
                        const RowValues &after)
{
    // An empty before means a new record. An existing one that keeps both its list and its scope
    // cannot cause a new overlap, so it returns without a query.
    const QString scope = fieldText(after, u"IDCFOPINTEREST"_s);
    const bool moved = before.isEmpty() || !sameList(level, before, after) ||
                       fieldText(before, u"IDCFOPINTEREST"_s) != scope;
    if (!moved)
        return;
    ctx.db.flush();  // the changes of the delta so far
    QString sql = u"SELECT IDCFOPINTEREST FROM %1 WHERE CDREGRAFISC = ?"_s.arg(level.read.table);
    sql::Params params{fieldText(after, u"CDREGRAFISC"_s)};
    if (!level.scopeColumn.isEmpty()) {
        sql += u" AND %1 = ?"_s.arg(level.scopeColumn);
        params.append(fieldText(after, level.scopeColumn));
    }
    const bool samePlace = !before.isEmpty() && sameList(level, before, after);
    const QString own = fieldText(before, u"IDCFOPINTEREST"_s);
    sql::Rows q = ctx.db.run(sql, params);
    while (q.next()) {
        const QString other = q.text(0).trimmed();
        if (samePlace && other == own)
            continue;  // the record itself, before it moves
        if (other == scope || other == u"T"_s || scope == u"T"_s)
            throw RuleError(duplicateText(level));
    }
}

}  // namespace server
