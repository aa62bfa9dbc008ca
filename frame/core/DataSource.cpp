/*
 * Passes the many change signals of one record set on as two, stateChanged() and dataChanged(), so
 * listeners need not know which set is bound. setDataSet() swaps the connections and then
 * announces the new set; the relays hold signals back while the source is disabled.
 */
#include "frame/core/DataSource.h"

namespace frame {

DataSource::DataSource(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

DataSource::~DataSource()
{
    disconnectSet();
}

void DataSource::disconnectSet()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
}

void DataSource::setDataSet(RecordSet *set)
{
    if (set == m_set)
        return;
    // Without this, the previous set would go on triggering signals here.
    disconnectSet();
    m_set = set;
    if (set) {
        auto data = [this] { relayData(); };
        m_connections = {
            connect(set, &RecordSet::stateChanged, this, [this] { relayState(); }),
            connect(set, &RecordSet::dataReset, this, data),
            connect(set, &RecordSet::currentChanged, this, data),
            connect(set, &RecordSet::rowChanged, this, data),
            connect(set, &RecordSet::rowInserted, this, data),
            connect(set, &RecordSet::rowsAppended, this, data),
            connect(set, &RecordSet::rowRemoved, this, data),
            connect(set, &RecordSet::layoutChanged, this, data),
            connect(set, &QObject::destroyed, this,
                    [this] {
                        // QPointer is cleared before destroyed() is emitted, so listeners already
                        // see a null set and an inactive state.
                        m_connections.clear();
                        Q_EMIT dataSetChanged();
                        Q_EMIT stateChanged();
                        Q_EMIT dataChanged();
                    }),
        };
    }
    Q_EMIT dataSetChanged();
    relayState();
    relayData();
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Emitted directly, because the relays would suppress the news that the source was just
    // disabled.
    Q_EMIT stateChanged();
    Q_EMIT dataChanged();
}

RecordSet::State DataSource::state() const
{
    if (!m_set || !m_enabled)
        return RecordSet::State::Inactive;
    return m_set->dsState();
}

void DataSource::relayState()
{
    if (m_enabled)
        Q_EMIT stateChanged();
}

void DataSource::relayData()
{
    if (m_enabled)
        Q_EMIT dataChanged();
}

}  // namespace frame
