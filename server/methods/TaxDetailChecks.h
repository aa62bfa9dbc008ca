#pragma once

#include "server/delta/DeltaResolver.h"
#include "taxrules/ScopeRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace server {

struct MethodContext;
struct TaxDetailLevel;

// What the server checks again, for any caller, before a tax detail record is kept: what the
// screen checks before a post. The record is read by field name, as the level's record set
// names its fields (RowValues: upper-case names, a null cell an invalid QVariant), so a save's
// delta row and a stored row copied by a bulk operation go through the same checks.

// The list a record belongs to, which its scope must not overlap: one rule, tax and product
// origin, and at the NCM and product levels one NCM or product.
struct DetailList
{
    QString rule;
    QString tax;
    QString origin;    // IDORIGEMPRODIMP
    QString scopeKey;  // CDCLASFISC or CDPRODUTO; empty at the default level
};

DetailList detailListOf(const TaxDetailLevel &level, const RowValues &row);

// The overlap rules' view of a record; its key is the list's scope key.
taxrules::ScopeRecord scopeRecordOf(const RowValues &row, const QString &scopeKey);

// The stored records of the list, in the order the screen loads them.
QList<taxrules::ScopeRecord> storedScopeRecords(MethodContext &ctx, const TaxDetailLevel &level,
                                                const DetailList &list);

// The text the screen's catalogue holds under an overlap message key ("NCM_JCAD_Todos"); the
// key itself for a key it does not know.
QString overlapMessageText(const QString &key);

// The message of the first of `candidates` the posted record collides with, by the level's
// overlap rules (the texts of the screen's catalogue); nothing when it may stand beside them.
// The posted record's own stored version is told apart by its sequence.
std::optional<QString> overlapRefusal(const TaxDetailLevel &level,
                                      const taxrules::ScopeRecord &posted,
                                      const QList<taxrules::ScopeRecord> &candidates);

// Throws RuleError with the overlap message when the record, as stored now, collides with
// another stored record of its list.
void checkStoredOverlap(MethodContext &ctx, const TaxDetailLevel &level, const RowValues &row);

// Throws RuleError when a reference the record holds is not registered: the rule's tax for
// the origin, the CST for the tax's NF-e code, the CFOP, the fiscal code (1 to 3), the origin
// and destination country, state and municipality, and the level's NCM or product.
void checkDetailReferences(MethodContext &ctx, const TaxDetailLevel &level, const RowValues &row);

}  // namespace server
