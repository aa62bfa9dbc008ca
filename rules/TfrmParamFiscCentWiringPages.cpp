/*
 * Describes the lower pages as one flat list, connects their menu items from it and builds the
 * toolbar controller on top. The list takes raw pointers to the levels, the tax list, the groups
 * and the messages, so those must exist before lowerPageList is called. The other two methods read
 * m_controllers->lowerPages, which therefore has to be set before them, and the toolbar also needs
 * ruleList.
 */
#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

#include "frame/core/DataSource.h"

#include <QMenu>

// The lower area's pages, listed once, and the toolbar that reaches their lists.

QList<rules::LowerPage> TfrmParamFiscCent::lowerPageList() const
{
    const Controllers &c = *m_controllers;
    // Turns a family of levels into entries, in level order. The area pointer is borrowed from the
    // level's unique_ptr, so the entries are valid only as long as the levels are.
    const auto levelPages = [](frame::PageControl *control, QWidget *within,
                               const Controllers::Levels &levels) {
        QList<rules::LowerPage> pages;
        for (const auto &level : levels) {
            pages << rules::LowerPage{.control = control,
                                      .page = level->page(),
                                      .within = within,
                                      .menuItem = level->menuItem(),
                                      .area = level.get(),
                                      .grid = &level->grid(),
                                      .ncmOperations = level->desc().ncmOperations,
                                      .nameSource = level->nameSource(),
                                      .nameField = level->nameField()};
        }
        return pages;
    };
    // A page that holds other pages comes right before them and has no area of its own; the inner
    // ones name it in within. With three tax and three CFOP levels the list has 2 + 3 + 1 + 3 + 2
    // = 11 entries, nine of them with an area.
    QList<rules::LowerPage> pages{
        {.control = pgcDadosFiscais,
         .page = tshImpostoPrincipal,
         .menuItem = mnuImpostoPrincipal->menuAction()},
        // The tax list is loaded with the rule, not when its page is shown.
        {.control = pgcImposto,
         .page = tshImposto,
         .within = tshImpostoPrincipal,
         .menuItem = mnuImposto,
         .area = c.taxList.get(),
         .grid = dbgImposto,
         .loadsWhenShown = false},
    };
    pages << levelPages(pgcImposto, tshImpostoPrincipal, c.taxLevels);
    pages << rules::LowerPage{
        .control = pgcDadosFiscais, .page = tshCFOP, .menuItem = mnuCFOP->menuAction()};
    pages << levelPages(pgcCFOP, tshCFOP, c.cfopLevels);
    pages << rules::LowerPage{.control = pgcDadosFiscais,
                              .page = tshGrupoFiscal,
                              .menuItem = mnuGrupoFiscal,
                              .area = c.groups.get(),
                              .grid = dbgGrupoFiscal}
          << rules::LowerPage{.control = pgcDadosFiscais,
                              .page = tshMensagem,
                              .menuItem = mnuMensagem,
                              .area = c.messages.get(),
                              .grid = dbgMensagem};
    return pages;
}

void TfrmParamFiscCent::wirePageMenuItems()
{
    for (const rules::LowerPage &page : m_controllers->lowerPages->pages()) {
        if (!page.area)
            continue;  // a sub-menu
        // The widget pointer is copied out so that the lambda keeps it by value and does not refer
        // to the loop's list entry.
        QWidget *shown = page.page;
        // The handler name is built from the object name: an item named mnuMensagem gets
        // mnuMensagemClick. An item without an object name would get just Click.
        connectAction(page.menuItem, page.menuItem->objectName() + u"Click",
                      [this, shown] { pages().showFromMenu(shown); });
    }
}

void TfrmParamFiscCent::wireToolbar()
{
    Controllers &c = *m_controllers;
    using Toolbar = rules::ToolbarController;
    // The standard and ruleItems braces are filled by position, and their members are all QAction
    // pointers, so two swapped entries still compile and enable the wrong item. Keep them in the
    // order StandardItems and RuleItems declare: mnuIncluir is insert, mnuAlterar is edit, and so
    // on. The controller keeps references to ruleList and lowerPages, so both must outlive it.
    c.toolbar = std::make_unique<Toolbar>(
        Toolbar::Parts{.form = this,
                       .rulesGrid = dbgPadrao,
                       .rules = dtsPadrao,
                       .taxes = dtsImposto,
                       .pgcDadosFiscais = pgcDadosFiscais,
                       .tshImpostoPrincipal = tshImpostoPrincipal,
                       .navigator = dbnPadrao,
                       .taxCode = dbtCdImposto,
                       .taxName = dbtImposto,
                       .standard = {mnuIncluir, mnuAlterar, mnuExcluir, mnuProcurar, mnuVerificar,
                                    mnuConfirmar, mnuCancelar, mnuImprimir},
                       .ruleItems = {mnuAgrupImpostos, mnuCadastrosFiscais->menuAction(),
                                     mnuParamGrupoFiscal, mnuConsultaRegra, mnuVinculoFiscal,
                                     mnuCadAuto, mnuAtivarRegra, mnuOperacaoNCM->menuAction()},
                       .followers = {{btnGrupoImposto, mnuAgrupImpostos},
                                     {btnCadFiscal, mnuCadastrosFiscais->menuAction()},
                                     {sbtConsulta, mnuConsultaRegra},
                                     {btnParamGrupoFiscal, mnuParamGrupoFiscal},
                                     {btnAtivaRegra, mnuAtivarRegra},
                                     {btnVinculoFiscal, mnuVinculoFiscal},
                                     {btnCadAuto, mnuCadAuto},
                                     {btnReplicarNCM, mnuOperacaoNCM->menuAction()},
                                     {sbtImprimir, mnuImprimir}}},
        *c.ruleList, *c.lowerPages);
}
