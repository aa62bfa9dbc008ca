/*
 * Serves the tax list of a rule in both directions from one column list. The columns of
 * ruleTaxColumns() feed the read, the field definitions and the table spec, so a change there
 * reaches all three. A read runs two queries and answers two packets in one array, while a save
 * hands the client's delta to saveRuleTaxes and answers an empty string. The read and the spec are
 * built on first use and then shared.
 */
#include "server/methods/MethodsTaxes.h"

#include "server/delta/DeltaResolver.h"
#include "server/methods/MethodsRegistry.h"
#include "server/methods/ReadColumns.h"
#include "server/methods/TaxSave.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

// The taxes of a rule: the tax list with each tax's usage flags, the taxes of the rule's
// tax group, and the save of the list.

namespace server {

namespace {

// A flag is one character taken from a joined table, so it is null when the tax has no row there.
ReadColumn taxFlag(const char *field, const char *expression)
{
    return joinedText(field, 1, expression);
}

// National before foreign, as the screen lists them.
const TableRead &ruleTaxRead()
{
    // Left joins keep a tax in the list even without an IMPOSTO or DADOSFISCIMPOSTO row. The CASE
    // sorts 'N' as 0 and anything else, null included, as 1, so a tax held under two origins shows
    // its 'N' row first.
    static const TableRead read{
        QStringLiteral("IMPOSTOREGRA"), ruleTaxColumns(),
        QStringLiteral(" LEFT JOIN IMPOSTO i ON i.CDIMPOSTO = d.CDIMPOSTO"
                       " LEFT JOIN DADOSFISCIMPOSTO f ON f.CDIMPOSTO = d.CDIMPOSTO"),
        QStringLiteral("d.CDIMPOSTO, CASE d.IDORIGEMPRODIMP WHEN 'N' THEN 0 ELSE 1 END")};
    return read;
}

// An empty tax or origin matches nothing: a tax row still being typed has no twin yet.
frame::Value ruleTaxes(MethodContext &ctx, const QString &rule, const QString &tax,
                       const QString &origin)
{
    // The rule is compared exactly, while "T" as tax or origin lifts that filter.
    return readPacket(ctx, ruleTaxRead(),
                      {exactly("CDREGRAFISC", rule), unlessAll("CDIMPOSTO", tax),
                       unlessAll("IDORIGEMPRODIMP", origin)});
}

frame::Value groupTaxes(MethodContext &ctx, const QString &group, const QString &tax)
{
    // Both columns are in the table itself, hence the empty join text.
    static const TableRead read{QStringLiteral("ITAGRUPIMPOSTOS"),
                                {storedText("CDGRUPIMPOSTO", 10), storedText("CDIMPOSTO", 2)},
                                QString(),
                                QStringLiteral("d.CDGRUPIMPOSTO, d.CDIMPOSTO")};
    return readPacket(ctx, read, {unlessAll("CDGRUPIMPOSTO", group), unlessAll("CDIMPOSTO", tax)});
}

// rule; tax or "T"; tax group; origin or "T".
frame::Value getImpostos(MethodContext &ctx)
{
    const QString tax = ctx.text(1);
    // One tax argument filters both packets. Callers tell them apart by position: the rule's taxes
    // first, the group's second.
    return frame::Value::fromArray(
        {ruleTaxes(ctx, ctx.text(0), tax, ctx.text(3)), groupTaxes(ctx, ctx.text(2), tax)});
}

frame::Value setImpostos(MethodContext &ctx)
{
    // Nothing here catches an exception, so the empty answer is given just when the save returned
    // normally.
    saveRuleTaxes(ctx, ctx.delta(0));
    return frame::Value(QString());
}

}  // namespace

const QList<ReadColumn> &ruleTaxColumns()
{
    // Stored columns belong to IMPOSTOREGRA; joined ones must use the aliases i and f that
    // ruleTaxRead declares.
    static const QList<ReadColumn> columns{storedText("CDIMPOSTO", 2),
                                           storedText("IDIMPOBRIGREGRA", 1),
                                           joinedText("NMIMPOSTO", 30, "i.NMIMPOSTO"),
                                           storedText("CDREGRAFISC", 10),
                                           taxFlag("SUB", "i.SUB"),
                                           taxFlag("IDUTMUNIORIG", "i.IDUTMUNIORIG"),
                                           taxFlag("IDUTUFORIG", "i.IDUTUFORIG"),
                                           taxFlag("IDUTUFDEST", "i.IDUTUFDEST"),
                                           taxFlag("IDUTFAIXVLR", "i.IDUTFAIXVLR"),
                                           taxFlag("IDUTPARCDED", "i.IDUTPARCDED"),
                                           taxFlag("ID1UTREDUBC", "i.ID1UTREDUBC"),
                                           taxFlag("IDUTREDUBC", "i.IDUTREDUBC"),
                                           taxFlag("IDUTVLRQTDEIMPO", "i.IDUTVLRQTDEIMPO"),
                                           taxFlag("IDUTCFOPREGFISC", "f.IDUTCFOPREGFISC"),
                                           taxFlag("IDUTCSTREGFISC", "f.IDUTCSTREGFISC"),
                                           joinedText("CDIMPOSTONFE", 2, "i.CDIMPOSTONFE"),
                                           taxFlag("IDUTRANGEMB", "i.IDUTRANGEMB"),
                                           storedText("IDORIGEMPRODIMP", 1),
                                           taxFlag("IDORGARRECAD", "i.IDORGARRECAD")};
    return columns;
}

QList<frame::FieldDef> ruleTaxFields()
{
    return fieldsOf(ruleTaxColumns());
}

const TableSpec &ruleTaxTableSpec()
{
    // The origin is part of the key because a rule may hold one tax twice, once per origin.
    // Without it, a change to the 'N' row of a tax would also match its other row.
    static const TableSpec desc =
        tableSpecOf(QStringLiteral("IMPOSTOREGRA"), ruleTaxColumns(),
                    {QStringLiteral("CDREGRAFISC"), QStringLiteral("CDIMPOSTO"),
                     QStringLiteral("IDORIGEMPRODIMP")});
    return desc;
}

void registerTaxMethods(MethodTable &table)
{
    table.implement(u"getImpostos", getImpostos);
    table.implement(u"SetImpostos", setImpostos);
}

}  // namespace server
