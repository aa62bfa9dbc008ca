#pragma once

#include <QList>

class QAction;
class QToolButton;
class QWidget;

namespace frame {
class AreaController;
class DataSource;
class DbGrid;
class DbNavigator;
class DbText;
class PageControl;
}  // namespace frame

namespace rules {

class LowerPages;

// The main screen's toolbar: the standard actions go to the area in focus (the rule list
// when the rule grid has, or last had, the focus among the grids; else the visible lower
// list), and the button control and the page control follow that area's state.
class ToolbarController final
{
public:
    // The standard menu items; their buttons share their actions.
    struct StandardItems
    {
        QAction *insert, *edit, *remove, *find, *refresh, *confirm, *cancel, *print;
    };
    // The screen's items that act on the current rule, and the NCM operations.
    struct RuleItems
    {
        QAction *taxGroups, *registries, *groupParameters, *query, *binding, *autoBinding,
            *activate, *ncmOperations;
    };
    // Screen buttons with actions of their own that copy their menu item's state.
    struct Follower
    {
        QToolButton *button;
        QAction *item;
    };
    struct Parts
    {
        QWidget *form = nullptr;
        frame::DbGrid *rulesGrid = nullptr;  // dbgPadrao
        frame::DataSource *rules = nullptr;  // dtsPadrao
        frame::DataSource *taxes = nullptr;  // dtsImposto
        frame::PageControl *pgcDadosFiscais = nullptr;
        QWidget *tshImpostoPrincipal = nullptr;  // where the navigator moves the taxes
        frame::DbNavigator *navigator = nullptr;
        frame::DbText *taxCode = nullptr;
        frame::DbText *taxName = nullptr;
        StandardItems standard;
        RuleItems ruleItems;
        QList<Follower> followers;
    };

    ToolbarController(const Parts &parts, frame::AreaController &ruleList, const LowerPages &pages);

    // The area the standard actions go to.
    frame::AreaController &focusedArea();
    // The refresh action: the focused area's reload behind the busy indicator.
    void refresh();

    void Controle_Botoes();
    void Controle_Pagina();
    void updateControls();  // both, as a state change runs them

private:
    bool focusOnRules();
    void applyOnRules();
    bool applyOnLowerList();  // true when the lower list is on the tax page
    void applyNavigator(bool onTaxes);

    Parts m_parts;
    frame::AreaController &m_ruleList;
    const LowerPages &m_pages;
    bool m_rulesLastFocused = true;
};

}  // namespace rules
