#pragma once

#include <QList>
#include <QString>

class QAction;
class QWidget;

namespace frame {
class AreaController;
class DataSource;
class DbGrid;
class PageControl;
}  // namespace frame

namespace rules {

// One page of the main screen's lower area ("Dados Fiscais"): an outer page of
// pgcDadosFiscais, or a sub-page of the tax or CFOP page control.
struct LowerPage
{
    frame::PageControl *control = nullptr;  // the page control it is a page of
    QWidget *page = nullptr;
    QWidget *within = nullptr;    // the outer page holding this sub-page; null for outer pages
    QAction *menuItem = nullptr;  // the menu item that follows the page's enabled state
    // The list the page shows, with its grid; null for a page of sub-pages.
    frame::AreaController *area = nullptr;
    frame::DbGrid *grid = nullptr;
    bool ncmOperations = false;  // "Operação por NCM" applies to its list
    bool loadsWhenShown = true;  // showing the page loads its list
    // What dbtNome shows while the sub-page is visible; null: what the outer page set.
    frame::DataSource *nameSource = nullptr;
    QString nameField{};  // with an initialiser, designated initialisers may leave it out
};

// The lower area's pages, listed once: the toolbar finds the list in focus here, the
// page control the pages to hold while a list is edited, the page steps what to load.
class LowerPages final
{
public:
    LowerPages(frame::PageControl *outer, QList<LowerPage> pages);

    const QList<LowerPage> &pages() const { return m_pages; }
    const LowerPage *find(const QWidget *page) const;  // null when not a lower page
    // The page whose list is visible: the outer page, or the active sub-page of it.
    const LowerPage &visibleList() const;
    // The same, when the user could reach it: null when its page is disabled.
    const LowerPage *enabledVisibleList() const;
    // Whether any list on `page` (an outer page and its sub-pages) is in edit or insert.
    bool anyEditingOn(const QWidget *page) const;

    // The page control: a page is disabled while the rule list or a list outside it is
    // edited, and while there is no rule; the menu items follow their pages.
    void Controle_Pagina(bool rulesEditing, bool noRules) const;

private:
    bool isOn(const LowerPage &list, const QWidget *page) const;
    QWidget *activeLeaf(QWidget *outerPage) const;

    frame::PageControl *m_outer;
    QList<LowerPage> m_pages;
};

}  // namespace rules
