#include "taxdetail/KeyCodes.h"

#include "taxdetail/CodeTables.h"

#include <QTimer>

namespace taxdetail {

namespace {

// One coded column whose codes are single keys; its codes are those of its code table.
struct KeyCodedColumn
{
    const char16_t *field;
    bool needsPmcBase = false;
};

// The tax detail grids' and, last, the CFOP grids' state scope.
constexpr KeyCodedColumn kColumns[] = {
    {u"IDCSTINTEREST"},         {u"IDCSTINTERNA"},   {u"IDMODBCNFE"},     {u"IDMODBCSTNFE"},
    {u"IDTRATIMPST"},           {u"IDTIPOORIGFISC"}, {u"IDTIPODESTFISC"}, {u"IDCONSMVAPMC", true},
    {u"IDCONSCOMPBCPMC", true}, {u"IDCFOPINTEREST"},
};

const KeyCodedColumn *columnOf(QStringView fieldName)
{
    for (const KeyCodedColumn &column : kColumns) {
        if (fieldName.compare(QStringView(column.field), Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

}  // namespace

bool isKeyCodedColumn(QStringView fieldName)
{
    return columnOf(fieldName) != nullptr ||
           fieldName.compare(u"IDMOTIDESSTNFE", Qt::CaseInsensitive) == 0;
}

QString codeOfKey(QStringView fieldName, QChar key, bool pmcBase)
{
    const KeyCodedColumn *column = columnOf(fieldName);
    if (!column || (column->needsPmcBase && !pmcBase))
        return QString();
    // Letter codes are upper case; a digit stays as typed.
    const QString code(key.toUpper());
    for (const CodeRow &row : codedField(column->field)->rows) {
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
