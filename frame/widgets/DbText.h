#pragma once

#include "frame/core/DataSource.h"

#include <QLabel>
#include <QPointer>

namespace frame {

// A label showing one field of the current row of a data source (its display text).
// Screens rebind it to another source or field as the visible page changes.
class DbText final : public QLabel
{
    Q_OBJECT
public:
    explicit DbText(const QString &name, QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    void setDataField(const QString &fieldName);
    QString dataField() const { return m_fieldName; }

    void refresh();

private:
    void scheduleRefresh();

    QPointer<DataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
    bool m_refreshPending = false;
};

}  // namespace frame
