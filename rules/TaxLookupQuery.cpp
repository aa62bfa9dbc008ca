/*
 * Builds the tax search query, with one statement per database product and the two columns it
 * returns.
 */
#include "rules/TaxLookupQuery.h"

#include "frame/core/Query.h"

using namespace Qt::StringLiterals;

namespace rules {

namespace {

// A null parameter turns the condition into CDIMPOSTO = CDIMPOSTO, true for each row that has a
// code; a value such as 05 leaves only that tax. The products differ just in the function that
// replaces the null.
frame::QueryTexts taxLookupTexts()
{
    const QString select = u"SELECT CDIMPOSTO, NMIMPOSTO FROM IMPOSTO"_s;
    const QString order = u" ORDER BY CDIMPOSTO"_s;
    frame::QueryTexts texts;
    // No generic text: each product says how a null parameter selects every tax.
    texts.SQL_ORACLE = select + u" WHERE CDIMPOSTO = NVL(:P_CDIMPOSTO, CDIMPOSTO)"_s + order;
    texts.SQL_MSSQL = select + u" WHERE CDIMPOSTO = ISNULL(:P_CDIMPOSTO, CDIMPOSTO)"_s + order;
    // The parameter is read here through PARAM as a joined row, and the condition uses that row's
    // column.
    texts.SQL_IB = select +
                   u", PARAM(:P_CDIMPOSTO) P_CDIMPOSTO"
                   " WHERE CDIMPOSTO = NVLSTR(P_CDIMPOSTO.PARAM, CDIMPOSTO)"_s +
                   order;
    texts.SQL_SQLITE = select + u" WHERE CDIMPOSTO = COALESCE(:P_CDIMPOSTO, CDIMPOSTO)"_s + order;
    texts.SQL_POSTGRESQL =
        select + u" WHERE CDIMPOSTO = COALESCE(CAST(:P_CDIMPOSTO AS VARCHAR), CDIMPOSTO)"_s + order;
    return texts;
}

}  // namespace

frame::Query *createTaxLookup(QObject *parent)
{
    auto *query = new frame::Query(u"qryPesqImposto"_s, parent);
    query->setTexts(taxLookupTexts());
    frame::RecordSet &rows = query->recordSet();
    rows.addField(u"CDIMPOSTO"_s, frame::FieldType::String, 2)->setDisplayLabel(u"Imposto"_s);
    rows.addField(u"NMIMPOSTO"_s, frame::FieldType::String, 30)
        ->setDisplayLabel(u"Nome do Imposto"_s);
    return query;
}

}  // namespace rules
