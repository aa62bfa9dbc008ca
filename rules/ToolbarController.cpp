/*
 * Decides which area the toolbar acts on and enables its items to match. The focus picks either
 * the rule list or the visible lower list, whose state sets the menu items; the follower buttons
 * then copy those items, and the navigator is pointed at the rules or the taxes. The last grid to
 * hold the focus is remembered between calls, so asking for the focused area can also change what
 * later calls answer.
 */
#include "rules/ToolbarController.h"

#include "rules/LowerPages.h"

#include "frame/core/DataSource.h"
#include "frame/core/Lookups.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/AreaController.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/DbNavigator.h"
#include "frame/widgets/DbText.h"
#include "frame/widgets/PageControl.h"

#include <QAction>
#include <QToolButton>

#include <initializer_list>
#include <utility>

namespace rules {

using frame::RecordSet;

namespace {

using ItemState = std::pair<QAction *, bool>;

void apply(std::initializer_list<ItemState> items)
{
    for (const auto &[item, enabled] : items)
        item->setEnabled(enabled);
}

// A screen button follows its menu item; one that shares the item's action already does.
void follow(QToolButton *button, const QAction *item)
{
    QAction *own = button->defaultAction();
    if (own == item)
        return;
    // A QToolButton mirrors the enabled state of its default action, so a button with its own
    // action is switched through that action and only a bare one directly.
    if (own)
        own->setEnabled(item->isEnabled());
    else
        button->setEnabled(item->isEnabled());
}

// True for a set that is being browsed and has a record; a set in edit or insert fails, and so
// does an empty one.
bool ok(const RecordSet &set)
{
    return set.dsState() == RecordSet::State::Browse && !set.isEmpty();
}

}  // namespace

ToolbarController::ToolbarController(const Parts &parts, frame::AreaController &ruleList,
                                     const LowerPages &pages)
    : m_parts(parts), m_ruleList(ruleList), m_pages(pages)
{
    // Entering or leaving the rule grid can change the area in focus, so both recompute the
    // controls. The handlers capture this, so the controller must live as long as the grid can
    // call them.
    m_parts.rulesGrid->OnEnter = [this] { updateControls(); };
    m_parts.rulesGrid->OnExit = [this] { updateControls(); };
}

bool ToolbarController::focusOnRules()
{
    // A toolbar click does not take the focus; when the focus sits outside every grid (a
    // page tab, the navigator) the grid that had it last decides.
    const QWidget *form = m_parts.form;
    // Climbs from the focused widget through its parents, so a child of a grid, such as a cell
    // editor, counts as that grid. With no focus widget the loop does not run and the remembered
    // answer stands.
    for (const QWidget *w = form->focusWidget(); w && w != form; w = w->parentWidget()) {
        // Tested before the cast below, which the rule grid would pass too since it is itself a
        // DbGrid.
        if (w == m_parts.rulesGrid)
            return m_rulesLastFocused = true;
        if (qobject_cast<const frame::DbGrid *>(w))
            return m_rulesLastFocused = false;
    }
    return m_rulesLastFocused;
}

frame::AreaController &ToolbarController::focusedArea()
{
    // The area is dereferenced unchecked, so visibleList must return a page that has one, not a
    // page that merely holds others.
    return focusOnRules() ? m_ruleList : *m_pages.visibleList().area;
}

void ToolbarController::refresh()
{
    // A named local, so that it lasts until the reload has returned.
    const frame::BusyScope busy(6);
    focusedArea().refresh();
}

void ToolbarController::updateControls()
{
    Controle_Botoes();
    Controle_Pagina();
}

void ToolbarController::Controle_Botoes()
{
    bool navigatorOnTaxes = false;
    if (focusOnRules())
        applyOnRules();
    else
        navigatorOnTaxes = applyOnLowerList();
    // Has to come after the items are set, because each button copies the state its item has at
    // this moment.
    for (const Follower &f : m_parts.followers)
        follow(f.button, f.item);
    applyNavigator(navigatorOnTaxes);
}

void ToolbarController::applyOnRules()
{
    const StandardItems &s = m_parts.standard;
    const RuleItems &r = m_parts.ruleItems;
    const frame::AreaState rules = m_ruleList.state();
    const RecordSet &ruleSet = *m_parts.rules->dataSet();
    const bool rulesOk = ok(ruleSet);
    const bool rulesBrowse = ruleSet.dsState() == RecordSet::State::Browse;
    // A rule whose field holds S is already active, so a browsed rule with S leaves query and
    // binding enabled but activate disabled. The three items that depend on rulesBrowse stay
    // available with no rule at all, while those on rulesOk need a current one.
    const bool active = ruleSet.fieldText(QStringLiteral("IDATIVREGRAFISC")) == u"S";
    apply({
        {s.confirm, rules.canConfirm},
        {s.cancel, rules.canConfirm},
        {s.insert, rules.canInsert},
        {s.edit, rules.canEdit},
        {s.find, rules.canFind},
        {s.refresh, rules.canFind},
        {s.remove, rules.canDelete},
        {s.print, false},
        {r.taxGroups, rulesBrowse},
        {r.registries, rulesBrowse},
        {r.groupParameters, rulesBrowse},
        {r.query, rulesOk},
        {r.binding, rulesOk},
        {r.autoBinding, rulesOk},
        {r.activate, rulesOk && !active},
        {r.ncmOperations, false},
    });
}

bool ToolbarController::applyOnLowerList()
{
    const StandardItems &s = m_parts.standard;
    const LowerPage &p = m_pages.visibleList();
    const frame::AreaState list = p.area->state();
    // A lower list acts only for a rule it belongs to.
    const bool rules = !m_parts.rules->dataSet()->isEmpty();
    // With no rule loaded, edit, remove, find, refresh and the NCM operations go off whatever the
    // list allows, while insert, confirm and cancel follow the list alone. The other rule items
    // and print are not touched and keep the state they had.
    apply({
        {s.confirm, list.canConfirm},
        {s.cancel, list.canConfirm},
        {s.insert, list.canInsert},
        {s.edit, list.canEdit && rules},
        {s.remove, list.canDelete && rules},
        {s.find, list.canFind && rules},
        {s.refresh, list.canFind && rules},
        {m_parts.ruleItems.ncmOperations, p.ncmOperations && list.canFind && rules},
    });
    // Looks at the outer page control, so the answer is the same for each inner tab of the tax
    // page.
    return m_parts.pgcDadosFiscais->activePage() == m_parts.tshImpostoPrincipal;
}

void ToolbarController::applyNavigator(bool onTaxes)
{
    frame::DataSource *navigated = onTaxes ? m_parts.taxes : m_parts.rules;
    frame::DbNavigator *navigator = m_parts.navigator;
    // Reassigned only on a change, since this runs at each update of the controls.
    if (navigator->dataSource() != navigated)
        navigator->setDataSource(navigated);
    // Moving to another tax would leave a detail record being written. An unloaded list
    // is not being edited either.
    navigator->setEnabled(onTaxes ? !m_pages.anyEditingOn(m_parts.tshImpostoPrincipal) &&
                                        !m_parts.taxes->dataSet()->isEmpty()
                                  : ok(*m_parts.rules->dataSet()));
    m_parts.taxCode->setVisible(onTaxes);
    m_parts.taxName->setVisible(onTaxes);
}

void ToolbarController::Controle_Pagina()
{
    // Takes the rule list's own editing state, whichever area has the focus.
    const RecordSet &rules = *m_parts.rules->dataSet();
    m_pages.Controle_Pagina(m_ruleList.state().editing, rules.isEmpty());
}

}  // namespace rules
