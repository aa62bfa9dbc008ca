#pragma once

#include "frame/core/RecordSet.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace frame {

// What bound views and screen handlers listen to: the record set's state changes as
// stateChanged() and every change of its data or current row as dataChanged(). A
// disabled source stays silent, as if it had no record set.
class DataSource final : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(const QString &name = QString(), QObject *parent = nullptr);
    ~DataSource() override;

    void setDataSet(RecordSet *set);
    RecordSet *dataSet() const { return m_set; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    RecordSet::State state() const;  // inactive without a record set or when disabled

Q_SIGNALS:
    void stateChanged();
    void dataChanged();
    void dataSetChanged();  // another record set was bound

private:
    void relayState();
    void relayData();
    void disconnectSet();

    QPointer<RecordSet> m_set;
    bool m_enabled = true;
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace frame
