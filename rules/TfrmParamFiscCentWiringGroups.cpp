/*
 * Creates the event objects of the fiscal group and rule message lists, then one key handler for
 * each of their grids. Both event objects work on their own child records plus the current rule's
 * set, cdsRegra, and share the message catalogue msgPadrao. The key handlers tie the two pages to
 * their neighbours in pgcDadosFiscais.
 */
#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

// The fiscal groups' and the rule messages' checks, searches and keys; their loads and
// saves are the lists' own (c.groups, c.messages).

void TfrmParamFiscCent::wireGroupsAndMessages()
{
    Controllers &c = *m_controllers;
    c.groupEvents = std::make_unique<rules::RuleGroupEvents>(
        rules::RuleGroupEvents::Parts{.groups = cdsGrupoFiscal,
                                      .aux = cdsAuxGrupoFiscal,
                                      .rules = cdsRegra,
                                      .registry = qryGrupoFiscal,
                                      .registrySource = dtsPesqGrupoFiscal,
                                      .grid = dbgGrupoFiscal,
                                      .messages = &msgPadrao});
    c.messageEvents = std::make_unique<rules::RuleMessageEvents>(
        rules::RuleMessageEvents::Parts{.messages = cdsMensagemRegra,
                                        .rules = cdsRegra,
                                        .registry = qryMensagem,
                                        .registrySource = dtsMensagem,
                                        .grid = dbgMensagem,
                                        .catalogue = &msgPadrao});
    const auto showIfEnabled = [this](frame::PageControl *control, QWidget *page) {
        pages().showIfEnabled(control, page);
    };
    // Ctrl+Right goes from the groups to the messages and Ctrl+Left comes back, while Ctrl+Left on
    // the groups leads to tshCFOP. The messages entry names no right page, so that member keeps
    // its default.
    const rules::RuleChildGridKeys::Parts keys[] = {
        {.grid = dbgGrupoFiscal,
         .rulesGrid = dbgPadrao,
         .pages = pgcDadosFiscais,
         .ctrlLeftPage = tshCFOP,
         .ctrlRightPage = tshMensagem,
         .showIfEnabled = showIfEnabled},
        {.grid = dbgMensagem,
         .rulesGrid = dbgPadrao,
         .pages = pgcDadosFiscais,
         .ctrlLeftPage = tshGrupoFiscal,
         .showIfEnabled = showIfEnabled},
    };
    // Appends to the list, so running this function twice would leave two handlers for each grid.
    for (const rules::RuleChildGridKeys::Parts &parts : keys)
        c.childGridKeys.push_back(std::make_unique<rules::RuleChildGridKeys>(parts));
}
