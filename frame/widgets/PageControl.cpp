/*
 * Tells page changes made by the user apart from those made by code. Qt's currentChanged signal
 * leads to userChanged, which returns at once while m_silent is set; the methods here that add,
 * switch or disable pages raise that flag around the Qt call. m_shown remembers the last accepted
 * page, the one a refused change goes back to. Calling the inherited setCurrentIndex directly is
 * not silenced and counts as a user change.
 */
#include "frame/widgets/PageControl.h"

#include "frame/core/Dispatch.h"

#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace frame {

PageControl::PageControl(const QString &name, QWidget *parent) : QTabWidget(parent)
{
    setObjectName(name);
    connect(this, &QTabWidget::currentChanged, this, &PageControl::userChanged);
}

QWidget *PageControl::addPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    // Must be read before addTab. Qt makes the first tab current by itself, and as that signal is
    // silenced, m_shown is set by hand.
    const bool first = count() == 0;
    m_silent = true;
    addTab(page, caption);
    m_silent = false;
    if (first)
        m_shown = 0;
    return page;
}

QWidget *PageControl::page(QStringView name) const
{
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->objectName() == name)
            return widget(i);
    }
    return nullptr;
}

QString PageControl::activePageName() const
{
    return currentWidget() ? currentWidget()->objectName() : QString();
}

void PageControl::setActivePage(QStringView name)
{
    setActivePage(page(name));
}

void PageControl::setActivePage(QWidget *page)
{
    const int index = page ? indexOf(page) : -1;
    if (index >= 0)
        setCurrentSilently(index);
}

bool PageControl::isPageEnabled(QStringView name) const
{
    return isPageEnabled(page(name));
}

bool PageControl::isPageEnabled(QWidget *page) const
{
    const int index = page ? indexOf(page) : -1;
    return index >= 0 && isTabEnabled(index);
}

void PageControl::setPageEnabled(QStringView name, bool enabled)
{
    setPageEnabled(page(name), enabled);
}

void PageControl::setPageEnabled(QWidget *page, bool enabled)
{
    const int index = page ? indexOf(page) : -1;
    if (index < 0 || isTabEnabled(index) == enabled)
        return;
    // The tab bar moves off a current tab it disables; the screens expect the page being
    // shown to stay put, so the move is undone without telling anyone.
    const int current = currentIndex();
    m_silent = true;
    setTabEnabled(index, enabled);
    if (currentIndex() != current)
        tabBar()->setCurrentIndex(current);
    m_silent = false;
}

void PageControl::setCurrentSilently(int index)
{
    m_silent = true;
    setCurrentIndex(index);
    m_silent = false;
    // Read back from the widget, so m_shown holds the page really shown.
    m_shown = currentIndex();
}

void PageControl::userChanged(int index)
{
    if (m_silent)
        return;
    // Qt has already switched when this runs, so a refusal means switching back: from page 0 to 2,
    // a false answer silently restores 0, and neither OnChange nor pageChanged follows.
    if (OnChanging && m_shown >= 0 && m_shown != index) {
        // Starts as false so that a handler ending in an exception counts as a refusal.
        bool allowed = false;
        guarded(u"OnChanging"_s, [&] { allowed = OnChanging(); });
        if (!allowed) {
            setCurrentSilently(m_shown);
            return;
        }
    }
    // Recorded before OnChange runs, because the handler may itself call setActivePage, and a
    // later assignment would overwrite the page it chose.
    m_shown = index;
    if (OnChange)
        guarded(u"OnChange"_s, [this] { OnChange(); });
    Q_EMIT pageChanged();
}

}  // namespace frame
