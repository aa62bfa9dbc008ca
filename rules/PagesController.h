#pragma once

#include <functional>

class QWidget;

namespace frame {
class DataSource;
class DbText;
class PageControl;
}  // namespace frame

namespace rules {

class LowerPages;
class TaxListController;

// The pages of the lower area and what they show: the selected rule's data is loaded when
// its page becomes visible, or when the current rule changes while it is visible. The name
// label follows the visible list.
class PagesController final
{
public:
    struct Parts
    {
        frame::PageControl *pgcPadrao = nullptr;
        frame::PageControl *pgcDadosFiscais = nullptr;
        frame::PageControl *pgcImposto = nullptr;
        frame::PageControl *pgcCFOP = nullptr;
        QWidget *tshImpostoPrincipal = nullptr;
        QWidget *tshImposto = nullptr;
        QWidget *tshCFOP = nullptr;
        QWidget *tshPadraoCFOP = nullptr;
        frame::DbText *dbtNome = nullptr;
        frame::DataSource *dtsPadrao = nullptr;  // on the rule list
        // The button control, run after every page change.
        std::function<void()> buttonControl;
    };

    PagesController(Parts parts, const LowerPages &pages, TaxListController &taxes);

    // The pages the first activation shows: the tax list, and the default CFOPs.
    void prepareFirstActivation();

    // After the current rule changed: the list of the visible page, for the new rule.
    void cdsRegraAfterScroll();
    // The change steps of the page controls.
    void pgcPadraoChange();
    void pgcDadosFiscaisChange();
    void pgcImpostoChange();
    void pgcCFOPChange();

    // Enables and shows the "Imposto" page and its tax list, running both change steps.
    void showTaxListPage();
    // A page menu item: shows `page`, focuses its grid and runs the change step.
    void showFromMenu(const QWidget *page);
    // A grid key that jumps to `page` (of `pages`): only when the page is enabled.
    void showIfEnabled(frame::PageControl *pages, QWidget *page);
    // Alt+PageDown on the rules: the grid of the visible lower page, when it can be reached.
    void focusLowerGrid();

private:
    void bindRuleName();
    void changeStepOf(const frame::PageControl *pages);

    Parts m_parts;
    const LowerPages &m_pages;
    TaxListController &m_taxes;
};

}  // namespace rules
