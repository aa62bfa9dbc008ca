#include "rules/FiltroImpostoQueries.h"

#include "frame/core/Query.h"

using namespace Qt::StringLiterals;

namespace rules {

namespace {

// Plain SQL every product runs as it is.
const QString kSelect =
    u"SELECT CDIMPOSTO, CDFORNECED, NMIMPOSTO, IDTRATIMPO, CDOFICIMPO, SGIMPOSTO, "
    "IDTIPCONTAB, IDPRODNOTA, IDUTMUNIORIG, IDUTUFORIG, IDUTUFDEST, IDUTFAIXVLR, "
    "IDUTPARCDED, IDUTREDUBC FROM IMPOSTO"_s;

frame::Query *taxQuery(const QString &name, const QString &sql, QObject *parent)
{
    auto *query = new frame::Query(name, parent);
    frame::QueryTexts texts;
    texts.SQL = sql;
    query->setTexts(texts);
    // What the picker shows; the other columns come as the database types them.
    frame::RecordSet &rows = query->recordSet();
    rows.addField(u"CDIMPOSTO"_s, frame::FieldType::String, 2)->setDisplayLabel(u"Código"_s);
    rows.addField(u"NMIMPOSTO"_s, frame::FieldType::String, 30)->setDisplayLabel(u"Nome"_s);
    return query;
}

}  // namespace

frame::Query *createFilterTaxList(QObject *parent)
{
    return taxQuery(u"qryImposto"_s, kSelect + u" ORDER BY CDIMPOSTO"_s, parent);
}

frame::Query *createFilterTaxCheck(QObject *parent)
{
    return taxQuery(u"qryValidImposto"_s, kSelect + u" WHERE CDIMPOSTO = :P_CDIMPOSTO"_s, parent);
}

}  // namespace rules
