#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;

#include "frame/core/DataSource.h"

namespace frame {

// First / prior / next / last over the record set of a data source. Screens enable or
// disable the whole navigator; inside it each button follows the current position.
class DbNavigator final : public QWidget
{
    Q_OBJECT
public:
    explicit DbNavigator(const QString &name, QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }

private:
    QToolButton *addButton(const QString &name, const QString &hint, const QString &text,
                           void (DbNavigator::*move)());
    void moveFirst();
    void movePrior();
    void moveNext();
    void moveLast();
    void move(const QString &what, const std::function<void()> &step);
    void updateButtons();

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
};

}  // namespace frame
