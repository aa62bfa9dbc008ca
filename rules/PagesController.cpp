/*
 * Reacts to two triggers, a scroll in the rule list and a change of page, by refreshing the list
 * that is now visible and rebinding the name label. A change of the outer page hands over to the
 * step of the page control inside it, where there is one, and ends with the button control. The
 * methods that move to a page from code set the active page and then call the change step
 * themselves.
 */
#include "rules/PagesController.h"

#include "rules/Cli_vtr80900.h"
#include "rules/LowerPages.h"
#include "rules/TaxListController.h"

#include "frame/core/DataSource.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/AreaController.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/DbText.h"
#include "frame/widgets/PageControl.h"

namespace rules {

namespace {

// The text of a field of the current row; empty for an empty or closed list.
QString currentText(const frame::RecordSet *set, QStringView fieldName)
{
    // Covers the moments when there is no current row to read, so callers get an empty text.
    if (!set || !set->isActive() || set->isEmpty())
        return QString();
    const frame::Field *field = set->field(fieldName);
    return field ? field->asString() : QString();
}

}  // namespace

PagesController::PagesController(Parts parts, const LowerPages &pages, TaxListController &taxes)
    : m_parts(std::move(parts)), m_pages(pages), m_taxes(taxes)
{
    // The rule list's data source must already have its record set here, as the handler is
    // installed on it directly.
    m_parts.dtsPadrao->dataSet()->events().afterScroll = [this](frame::RecordSet &) {
        cdsRegraAfterScroll();
    };
    m_parts.pgcPadrao->OnChange = [this] { pgcPadraoChange(); };
    m_parts.pgcDadosFiscais->OnChange = [this] { pgcDadosFiscaisChange(); };
    m_parts.pgcImposto->OnChange = [this] { pgcImpostoChange(); };
    m_parts.pgcCFOP->OnChange = [this] { pgcCFOPChange(); };
}

void PagesController::prepareFirstActivation()
{
    const std::pair<frame::PageControl *, QWidget *> first[] = {
        {m_parts.pgcDadosFiscais, m_parts.tshImpostoPrincipal},
        {m_parts.pgcImposto, m_parts.tshImposto},
        {m_parts.pgcCFOP, m_parts.tshPadraoCFOP},
    };
    for (const auto &[pages, page] : first) {
        // A page that is already active is left alone.
        if (pages->activePage() != page)
            pages->setActivePage(page);
    }
}

void PagesController::cdsRegraAfterScroll()
{
    // With no current rule, this shared code becomes empty instead of keeping the previous rule's.
    Cli_vtr80900::unit().stCdRegraFisc = currentText(m_parts.dtsPadrao->dataSet(), u"CDREGRAFISC");
    // On the tax page the tax list, whose after-scroll loads the tax details; elsewhere the
    // visible list.
    if (m_parts.pgcDadosFiscais->activePage() == m_parts.tshImpostoPrincipal)
        m_taxes.refresh();
    else
        m_pages.visibleList().area->refresh();
}

void PagesController::bindRuleName()
{
    m_parts.dbtNome->bind(m_parts.dtsPadrao, QStringLiteral("NMREGRAFISC"));
}

void PagesController::pgcPadraoChange()
{
    bindRuleName();
}

void PagesController::pgcDadosFiscaisChange()
{
    // Comes first because the inner steps may bind the label to their own source. Done afterwards,
    // it would overwrite that name with the rule's.
    bindRuleName();
    QWidget *page = m_parts.pgcDadosFiscais->activePage();
    if (page == m_parts.tshImpostoPrincipal)
        pgcImpostoChange();
    else if (page == m_parts.tshCFOP)
        pgcCFOPChange();
    else
        m_pages.visibleList().area->refresh();
    m_parts.buttonControl();
}

void PagesController::pgcImpostoChange()
{
    // The tax list always belongs to the current rule, so the detail lists never load
    // with another rule's code.
    m_taxes.followRule();
    if (const LowerPage *visible = m_pages.find(m_parts.pgcImposto->activePage())) {
        // Pages that do not load when shown are skipped, but their name source below still
        // applies.
        if (visible->loadsWhenShown)
            visible->area->refresh();
        // Without a source of its own, the sub-page keeps the label as it was.
        if (visible->nameSource)
            m_parts.dbtNome->bind(visible->nameSource, visible->nameField);
    }
    m_parts.buttonControl();
}

void PagesController::pgcCFOPChange()
{
    // While another outer page is in front, a change inside pgcCFOP loads nothing and leaves the
    // label to the visible page.
    if (m_parts.pgcDadosFiscais->activePage() != m_parts.tshCFOP)
        return;
    if (const LowerPage *visible = m_pages.find(m_parts.pgcCFOP->activePage())) {
        visible->area->refresh();
        m_parts.dbtNome->bind(visible->nameSource, visible->nameField);
    }
    m_parts.buttonControl();
}

void PagesController::showTaxListPage()
{
    // Both levels are enabled before they are activated, since the page control rules may have
    // disabled them.
    m_parts.pgcDadosFiscais->setPageEnabled(m_parts.tshImpostoPrincipal, true);
    m_parts.pgcImposto->setPageEnabled(m_parts.tshImposto, true);
    m_parts.pgcDadosFiscais->setActivePage(m_parts.tshImpostoPrincipal);
    // Runs with whichever sub-page was active before; the second step below then runs for the tax
    // list page.
    pgcDadosFiscaisChange();
    m_parts.pgcImposto->setActivePage(m_parts.tshImposto);
    pgcImpostoChange();
}

void PagesController::changeStepOf(const frame::PageControl *pages)
{
    // A control that is neither of the two inner ones is treated as the outer one.
    if (pages == m_parts.pgcImposto)
        pgcImpostoChange();
    else if (pages == m_parts.pgcCFOP)
        pgcCFOPChange();
    else
        pgcDadosFiscaisChange();
}

void PagesController::showFromMenu(const QWidget *page)
{
    const LowerPage *shown = m_pages.find(page);
    if (!shown)
        return;
    // For a sub-page the outer page is brought up first. This also lets pgcCFOPChange get past its
    // check of the outer page when the step runs below.
    if (shown->within)
        m_parts.pgcDadosFiscais->setActivePage(shown->within);
    shown->control->setActivePage(shown->page);
    shown->grid->setFocus();
    changeStepOf(shown->control);
}

void PagesController::showIfEnabled(frame::PageControl *pages, QWidget *page)
{
    if (!pages->isPageEnabled(page))
        return;
    pages->setActivePage(page);
    changeStepOf(pages);
}

void PagesController::focusLowerGrid()
{
    // Null when the outer page or its sub-page is disabled; the grid's own state is checked
    // separately, and the focus stays where it is if either check fails.
    const LowerPage *visible = m_pages.enabledVisibleList();
    if (visible && visible->grid->isEnabled())
        visible->grid->setFocus();
}

}  // namespace rules
