/*
 * Four tool buttons move the record set of a data source. A click goes through its own small
 * method into move(), which checks that a move is possible, runs the step guarded and recomputes
 * which buttons are enabled. The source's state and data signals lead to the same recomputation,
 * so updateButtons() is the one place that decides what is enabled.
 */
#include "frame/widgets/DbNavigator.h"

#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/GridRoutines.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace frame {

DbNavigator::DbNavigator(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_first = addButton(u"nbFirst"_s, u"Primeiro"_s, u"|◀"_s, &DbNavigator::moveFirst);
    m_prior = addButton(u"nbPrior"_s, u"Anterior"_s, u"◀"_s, &DbNavigator::movePrior);
    m_next = addButton(u"nbNext"_s, u"Próximo"_s, u"▶"_s, &DbNavigator::moveNext);
    m_last = addButton(u"nbLast"_s, u"Último"_s, u"▶|"_s, &DbNavigator::moveLast);
    // All four buttons must exist before this call, which dereferences each of them. With no
    // source yet, it disables them all.
    updateButtons();
}

QToolButton *DbNavigator::addButton(const QString &name, const QString &hint, const QString &text,
                                    void (DbNavigator::*step)())
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setText(text);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, step);
    layout()->addWidget(button);
    return button;
}

void DbNavigator::setDataSource(DataSource *source)
{
    // Links to the former source are cut first; otherwise it would go on triggering
    // updateButtons() after the switch. A null source is accepted and leaves every button
    // disabled.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::stateChanged, this,
                                 &DbNavigator::updateButtons)
                      << connect(source, &DataSource::dataChanged, this,
                                 &DbNavigator::updateButtons);
    }
    updateButtons();
}

void DbNavigator::move(const QString &what, const std::function<void()> &step)
{
    RecordSet *set = m_source ? m_source->dataSet() : nullptr;
    // The order matters: CommitFocusedGrid() is asked only when there is an active set, and its
    // refusal stops the move before the current row changes. The step lambdas use m_source and its
    // data set unchecked, relying on this test.
    if (!set || !set->isActive() || !CommitFocusedGrid())
        return;
    guarded(what, step);
    // Runs whatever guarded() returned, so the buttons match the position after a failed step too.
    updateButtons();
}

void DbNavigator::moveFirst()
{
    move(u"dbnFirst"_s, [this] { m_source->dataSet()->first(); });
}

void DbNavigator::movePrior()
{
    move(u"dbnPrior"_s, [this] { m_source->dataSet()->prior(); });
}

void DbNavigator::moveNext()
{
    move(u"dbnNext"_s, [this] { m_source->dataSet()->next(); });
}

void DbNavigator::moveLast()
{
    move(u"dbnLast"_s, [this] { m_source->dataSet()->last(); });
}

void DbNavigator::updateButtons()
{
    RecordSet *set = m_source ? m_source->dataSet() : nullptr;
    const bool rows = set && set->isActive() && !set->isEmpty();
    // recNo counts from 1. With 5 rows, record 1 enables only next and last, record 5 only first
    // and prior, and record 3 all four.
    const int recNo = rows ? set->recNo() : 0;
    const int count = rows ? set->recordCount() : 0;
    m_first->setEnabled(rows && recNo > 1);
    m_prior->setEnabled(rows && recNo > 1);
    m_next->setEnabled(rows && recNo < count);
    m_last->setEnabled(rows && recNo < count);
}

}  // namespace frame
