#include "taxdetail/KeyCodes.h"

#include <QTimer>

namespace taxdetail {

namespace {

// One coded column: the keys that select a code (the code is the key itself, upper-cased
// where the column says so).
struct KeyCodedColumn
{
    const char16_t *field;
    const char16_t *keys;
    bool upperCased;
    bool needsPmcBase = false;
};

constexpr KeyCodedColumn kColumns[] = {
    {u"IDCSTINTEREST", u"EIT", true},
    {u"IDCSTINTERNA", u"NIT", true},
    {u"IDMODBCNFE", u"0123", false},
    {u"IDMODBCSTNFE", u"0123456", false},
    {u"IDTRATIMPST", u"012", false},
    {u"IDTIPOORIGFISC", u"ET", true},
    {u"IDTIPODESTFISC", u"ET", true},
    {u"IDCONSMVAPMC", u"1234", false, true},
    {u"IDCONSCOMPBCPMC", u"1234", false, true},
    {u"IDCFOPINTEREST", u"EIT", true},  // the CFOP grids' state scope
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
    const QChar code = column->upperCased ? key.toUpper() : key;
    return QStringView(column->keys).contains(code) ? QString(code) : QString();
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
