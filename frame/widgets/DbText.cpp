#include "frame/widgets/DbText.h"

#include "frame/core/Field.h"

namespace frame {

DbText::DbText(const QString &name, QWidget *parent) : QLabel(parent)
{
    setObjectName(name);
}

void DbText::bind(DataSource *source, const QString &fieldName)
{
    m_fieldName = fieldName;
    setDataSource(source);
}

void DbText::setDataSource(DataSource *source)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::dataChanged, this, &DbText::scheduleRefresh)
                      << connect(source, &DataSource::stateChanged, this, &DbText::scheduleRefresh)
                      << connect(source, &DataSource::dataSetChanged, this,
                                 &DbText::scheduleRefresh);
    }
    refresh();
}

void DbText::setDataField(const QString &fieldName)
{
    m_fieldName = fieldName;
    refresh();
}

// A burst of changes (a load, a post) shows once, and the field is read when the record
// set has finished its operation, not in the middle of it.
void DbText::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &DbText::refresh, Qt::QueuedConnection);
}

void DbText::refresh()
{
    m_refreshPending = false;
    RecordSet *set = m_source ? m_source->dataSet() : nullptr;
    const Field *field = set && set->isActive() ? set->field(m_fieldName) : nullptr;
    setText(field && !set->isEmpty() ? field->displayText() : QString());
}

}  // namespace frame
