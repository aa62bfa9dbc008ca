/*
 * Works on one flat table that mixes outer pages and their sub-pages, told apart by whether
 * `within` is null. Lookups go from the outer control's active page to the sub-page active inside
 * it, then to that entry's list. Controle_Pagina turns the editing state of the lists into the
 * enabled state of the pages, which enabledVisibleList reads back.
 */
#include "rules/LowerPages.h"

#include "frame/widgets/AreaController.h"
#include "frame/widgets/PageControl.h"

#include <QAction>

#include <algorithm>

namespace rules {

LowerPages::LowerPages(frame::PageControl *outer, QList<LowerPage> pages)
    : m_outer(outer), m_pages(std::move(pages))
{}

const LowerPage *LowerPages::find(const QWidget *page) const
{
    for (const LowerPage &p : m_pages) {
        if (p.page == page)
            return &p;
    }
    return nullptr;
}

QWidget *LowerPages::activeLeaf(QWidget *outerPage) const
{
    // The first match decides, which relies on the sub-pages of one outer page sharing a page
    // control. A page without sub-pages is its own leaf.
    for (const LowerPage &p : m_pages) {
        if (p.within == outerPage)
            return p.control->activePage();
    }
    return outerPage;
}

const LowerPage &LowerPages::visibleList() const
{
    const LowerPage *visible = find(activeLeaf(m_outer->activePage()));
    if (visible && visible->area)
        return *visible;
    // Every page shows a list; the first is what a page control without one falls back to.
    for (const LowerPage &p : m_pages) {
        if (p.area)
            return p;
    }
    // Reached when no entry has a list; the table must then hold at least one page.
    return m_pages.first();
}

const LowerPage *LowerPages::enabledVisibleList() const
{
    QWidget *outerPage = m_outer->activePage();
    // Both levels must be enabled: the outer page here, the leaf in its own control below.
    if (!outerPage || !m_outer->isPageEnabled(outerPage))
        return nullptr;
    const LowerPage *leaf = find(activeLeaf(outerPage));
    if (!leaf || !leaf->area || !leaf->control->isPageEnabled(leaf->page))
        return nullptr;
    return leaf;
}

bool LowerPages::isOn(const LowerPage &list, const QWidget *page) const
{
    return list.page == page || list.within == page;
}

bool LowerPages::anyEditingOn(const QWidget *page) const
{
    for (const LowerPage &p : m_pages) {
        if (p.area && isOn(p, page) && p.area->state().editing)
            return true;
    }
    return false;
}

void LowerPages::Controle_Pagina(bool rulesEditing, bool noRules) const
{
    QList<const LowerPage *> edited;
    for (const LowerPage &p : m_pages) {
        if (p.area && p.area->state().editing)
            edited << &p;
    }
    // True as soon as one edited list lies off the page. While a sub-page's list is edited, this
    // holds back its sibling sub-pages and the other outer pages, but not that sub-page or the
    // outer page around it.
    const auto editedElsewhere = [&](const LowerPage &page) {
        return std::any_of(edited.cbegin(), edited.cend(),
                           [&](const LowerPage *list) { return !isOn(*list, page.page); });
    };
    // Outer pages first: a sub-page reads its page's new state.
    for (const bool outer : {true, false}) {
        for (const LowerPage &p : m_pages) {
            if ((p.within == nullptr) != outer)
                continue;
            const bool withinDisabled = p.within && !m_outer->isPageEnabled(p.within);
            p.control->setPageEnabled(
                p.page, !(withinDisabled || rulesEditing || noRules || editedElsewhere(p)));
        }
    }
    // A disabled page cannot be reached from the menu either.
    for (const LowerPage &p : m_pages) {
        if (p.menuItem)
            p.menuItem->setEnabled(p.control->isPageEnabled(p.page));
    }
}

}  // namespace rules
