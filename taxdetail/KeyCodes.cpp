#include "taxdetail/KeyCodes.h"

#include "taxdetail/CodeTables.h"

#include <QTimer>

namespace taxdetail {

namespace {

// The coded columns whose codes are single keys, the codes of their code tables: the tax
// detail grids' and, last, the CFOP grids' state scope.
constexpr const char16_t *kColumns[] = {
    u"IDCSTINTEREST",  u"IDCSTINTERNA",   u"IDMODBCNFE",   u"IDMODBCSTNFE",    u"IDTRATIMPST",
    u"IDTIPOORIGFISC", u"IDTIPODESTFISC", u"IDCONSMVAPMC", u"IDCONSCOMPBCPMC", u"IDCFOPINTEREST",
};

// The column's name as the table spells it, nullptr for a column not here.
const char16_t *columnOf(QStringView fieldName)
{
    for (const char16_t *column : kColumns) {
        if (fieldName.compare(QStringView(column), Qt::CaseInsensitive) == 0)
            return column;
    }
    return nullptr;
}

}  // namespace

bool isPmcComparison(QStringView fieldName)
{
    return fieldName == u"IDCONSMVAPMC" || fieldName == u"IDCONSCOMPBCPMC";
}

bool isKeyCodedColumn(QStringView fieldName)
{
    return columnOf(fieldName) != nullptr ||
           fieldName.compare(u"IDMOTIDESSTNFE", Qt::CaseInsensitive) == 0;
}

QString codeOfKey(QStringView fieldName, QChar key, bool pmcBase)
{
    const char16_t *column = columnOf(fieldName);
    if (!column || (isPmcComparison(column) && !pmcBase))
        return QString();
    // Letter codes are upper case; a digit stays as typed.
    const QString code(key.toUpper());
    for (const CodeRow &row : codedField(column)->rows) {
        if (code == QStringView(row.code))
            return code;
    }
    return QString();
}

ExemptionReasonKeys::ExemptionReasonKeys(QTimer &timer) : m_timer(timer)
{
    // A fired timer only ends the wait.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, &QTimer::stop);
}

bool ExemptionReasonKeys::waiting() const
{
    return m_timer.isActive();
}

bool ExemptionReasonKeys::passes(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == QChar(9) || key == QChar(13) || key == QChar(22);
}

QString ExemptionReasonKeys::type(QChar key)
{
    if (waiting()) {
        m_timer.stop();
        // The second digits of the reasons 10, 11, 12 and 16.
        return QStringView(u"0126").contains(key) ? QString(u'1') + key : QString();
    }
    m_timer.start();
    // 0 and 2 begin no reason of their own.
    return (key == u'1' || (key >= u'3' && key <= u'9')) ? QString(key) : QString();
}

}  // namespace taxdetail
