/*
 * Loads the stored detail records of one list and refuses a record whose scope collides with
 * another of them. checkStoredOverlap drives this: detailListOf takes the list's keys from the
 * row, storedScopeRecords reads that list, and overlapRefusal asks findCollision and turns the
 * message key it gets into text. The record is judged as the database holds it, so the check has
 * to follow the write, inside the same transaction, for a refusal to undo it.
 */
#include "server/errors/Errors.h"
#include "server/methods/TaxDetailChecks.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"
#include "taxrules/OverlapCheck.h"

#include <QHash>

using namespace Qt::StringLiterals;

// The overlap re-check of the tax detail saves: the same rules the screen runs on its
// comparison copy, run here on the stored records of the list.

namespace server {

namespace {

// The screen's catalogue texts of the overlap refusals; the server sends its own copy.
const QHash<QString, QString> &overlapTexts()
{
    // A key is a level prefix (ImpPadrao, NCM, Produto) plus a suffix for the kind of collision,
    // five to a level. The spelling must match the messageKey of findCollision exactly, or the
    // user is shown the bare key.
    static const QHash<QString, QString> texts{
        {u"ImpPadrao_JCAD"_s, u"Item padrão já cadastrado para o respectivo imposto."_s},
        {u"ImpPadrao_JCAD_Todos"_s,
         u"Item padrão já cadastrado para o respectivo imposto e cujo valor independe do "
         u"destino (todos os destinos)."_s},
        {u"ImpPadrao_JCAD_Todos_Origem"_s,
         u"Item padrão já cadastrado para o respectivo imposto e cujo valor independe da "
         u"origem (todas as origens)."_s},
        {u"ImpPadrao_JCAD_Especifico"_s,
         u"Item padrão já cadastrado para o respectivo imposto com um destino específico "
         u"informado."_s},
        {u"ImpPadrao_JCAD_Especifico_Origem"_s,
         u"Item padrão já cadastrado para o respectivo imposto com uma origem específica "
         u"informada."_s},
        {u"NCM_JCAD"_s, u"Classificação Fiscal já cadastrada."_s},
        {u"NCM_JCAD_Todos"_s,
         u"Classificação Fiscal já cadastrada para a origem e cujo valor independe do destino "
         u"(todos os destinos)."_s},
        {u"NCM_JCAD_Todos_Origem"_s,
         u"Classificação Fiscal já cadastrada para o destino e cujo valor independe da origem "
         u"(todos as origens)."_s},
        {u"NCM_JCAD_Especifico"_s,
         u"Classificação Fiscal já cadastrada para a origem e com um destino específico "
         u"informado."_s},
        {u"NCM_JCAD_Especifico_Origem"_s,
         u"Classificação Fiscal já cadastrada para o destino e com uma origem específica "
         u"informada."_s},
        {u"Produto_JCAD"_s, u"Produto já cadastrado."_s},
        {u"Produto_JCAD_Todos"_s,
         u"Produto já cadastrado para a origem e cujo valor independe do destino (todos os "
         u"destinos)."_s},
        {u"Produto_JCAD_Todos_Origem"_s,
         u"Produto já cadastrado para o destino e cujo valor independe da origem (todas as "
         u"origens)."_s},
        {u"Produto_JCAD_Especifico"_s,
         u"Produto já cadastrado para a origem e com um destino específico informado."_s},
        {u"Produto_JCAD_Especifico_Origem"_s,
         u"Produto já cadastrado para o destino e com uma origem específica informada."_s},
    };
    return texts;
}

// Compares addresses and not contents, so a copy of the NCM or product level would be taken for
// the default one.
taxrules::OverlapLevel overlapLevelOf(const TaxDetailLevel &level)
{
    if (&level == &ncmTaxLevel())
        return taxrules::OverlapLevel::Ncm;
    if (&level == &productTaxLevel())
        return taxrules::OverlapLevel::Product;
    return taxrules::OverlapLevel::Default;
}

QString columnsOfScope()
{
    // Text fields come first, then numbers; storedScopeRecords reads the cells by position in this
    // same order.
    QStringList columns;
    for (const taxrules::ScopeTextField &f : taxrules::scopeTextFields())
        columns.append(QString::fromUtf16(f.name));
    for (const taxrules::ScopeNumberField &f : taxrules::scopeNumberFields())
        columns.append(QString::fromUtf16(f.name));
    return columns.join(u", ");
}

}  // namespace

QString overlapMessageText(const QString &key)
{
    return overlapTexts().value(key, key);
}

DetailList detailListOf(const TaxDetailLevel &level, const RowValues &row)
{
    // A missing or null cell becomes an empty string. The trimmed values are what
    // storedScopeRecords binds to find the list.
    const auto text = [&row](const QString &field) {
        return row.value(field).toString().trimmed();
    };
    return {text(u"CDREGRAFISC"_s), text(u"CDIMPOSTO"_s), text(u"IDORIGEMPRODIMP"_s),
            level.scopeColumn.isEmpty() ? QString() : text(level.scopeColumn)};
}

taxrules::ScopeRecord scopeRecordOf(const RowValues &row, const QString &scopeKey)
{
    taxrules::ScopeRecord r;
    r.key = scopeKey;
    // Each field description pairs a column name with a pointer to a member, so a field added to
    // these lists is copied here with no further change. A null cell gives an empty text or 0.
    for (const taxrules::ScopeTextField &f : taxrules::scopeTextFields())
        r.*f.member = row.value(QString::fromUtf16(f.name)).toString();
    for (const taxrules::ScopeNumberField &f : taxrules::scopeNumberFields())
        r.*f.member = row.value(QString::fromUtf16(f.name)).toDouble();
    return r;
}

QList<taxrules::ScopeRecord> storedScopeRecords(MethodContext &ctx, const TaxDetailLevel &level,
                                                const DetailList &list)
{
    // Only the NCM level stores the quantity range; elsewhere it reads as 0.
    const bool ncm = &level == &ncmTaxLevel();
    QString columns = columnsOfScope();
    // Putting the constant 0 in place of each name keeps the number of selected columns, so the
    // positions read below still hold.
    if (!ncm)
        columns.replace(u"VRRANGINI"_s, u"0"_s).replace(u"VRRANGFIM"_s, u"0"_s);
    // Table and column names cannot be bound, so they are set into the text. The values are bound
    // in the order of the question marks, with the scope key last.
    QString sql =
        u"SELECT %1 FROM %2 WHERE CDREGRAFISC = ? AND CDIMPOSTO = ? AND "
        u"IDORIGEMPRODIMP = ?"_s.arg(columns, level.read.table);
    sql::Params params{list.rule, list.tax, list.origin};
    if (!level.scopeColumn.isEmpty()) {
        sql += u" AND %1 = ?"_s.arg(level.scopeColumn);
        params.append(list.scopeKey);
    }
    sql += u" ORDER BY NRSEQDADOSFISC"_s;
    sql::Rows q = ctx.db.run(sql, params);
    const auto texts = taxrules::scopeTextFields();
    const auto numbers = taxrules::scopeNumberFields();
    QList<taxrules::ScopeRecord> records;
    while (q.next()) {
        taxrules::ScopeRecord r;
        // The query has already fixed the scope key, so it is set from the list and not read from
        // the row.
        r.key = list.scopeKey;
        // One counter runs through both loops, as columnsOfScope wrote texts and numbers into a
        // single list.
        int c = 0;
        for (const taxrules::ScopeTextField &f : texts)
            r.*f.member = q.text(c++);
        for (const taxrules::ScopeNumberField &f : numbers) {
            // A null number counts as 0, as it does in scopeRecordOf, so a record's numbers
            // compare alike whichever way it was built.
            r.*f.member = q.isNull(c) ? 0.0 : q.number(c);
            ++c;
        }
        records.append(std::move(r));
    }
    return records;
}

std::optional<QString> overlapRefusal(const TaxDetailLevel &level,
                                      const taxrules::ScopeRecord &posted,
                                      const QList<taxrules::ScopeRecord> &candidates)
{
    // The level decides which set of overlap rules findCollision applies, and the first collision
    // found is the one reported.
    const std::optional<taxrules::Collision> collision =
        taxrules::findCollision(overlapLevelOf(level), posted, candidates);
    if (!collision)
        return std::nullopt;
    return overlapMessageText(collision->messageKey);
}

void checkStoredOverlap(MethodContext &ctx, const TaxDetailLevel &level, const RowValues &row)
{
    const DetailList list = detailListOf(level, row);
    const QList<taxrules::ScopeRecord> stored = storedScopeRecords(ctx, level, list);
    // Compared below as exact text, with no trimming, so the row must carry the sequence just as
    // it is stored.
    const QString sequence = row.value(u"NRSEQDADOSFISC"_s).toString();
    // The record is picked from the list just read instead of being built from the row, so the
    // comparison uses its stored values. The row has to supply only the list's keys and the
    // sequence.
    for (const taxrules::ScopeRecord &posted : stored) {
        if (posted.sequence != sequence)
            continue;
        // The list passed as candidates still contains this record, which is why findCollision
        // needs its sequence to tell it apart.
        if (const std::optional<QString> refusal = overlapRefusal(level, posted, stored))
            throw RuleError(*refusal);
        return;
    }
}

}  // namespace server
