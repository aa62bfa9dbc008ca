/*
 * Creates the screen's menu items and submenus, stores them in the form's members, and then
 * creates the buttons that use their actions. buildActions sets the order: page menus, maintenance
 * menus, buttons, since a button can only share an action that already exists. The form's
 * mnuOperacao and mnuManutencao must be there beforehand. Items made with an empty Handler do
 * nothing by themselves and are wired elsewhere; the others open a screen or act on the current
 * rule.
 */
#include "rules/TfrmParamFiscCent.h"
#include "rules/TfrmParamFiscCentLayout.h"

#include "bindings/Cli_vtr80901.h"
#include "cfop/CfopLevels.h"
#include "copyexport/Cli_vtr80912.h"
#include "frame/core/LoadBpl.h"
#include "frame/core/RecordSet.h"
#include "registries/Cli_vtr80905.h"
#include "registries/Cli_vtr80906.h"
#include "registries/Cli_vtr80908.h"
#include "registries/Cli_vtr80909.h"
#include "rules/Cli_vtr80907.h"
#include "rules/ParamFiscCentSets.h"
#include "rules/RuleActivation.h"
#include "taxdetail/TaxDetailLevels.h"
#include "verification/Cli_vtr80902.h"
#include "verification/Cli_vtr80903.h"

#include <QMenu>
#include <QToolButton>

// The screen's own buttons and menus. Each button shares the action of its menu item, so
// both run one handler and the button control sets one enabled state.

namespace paramfisccent {

namespace {

using Handler = std::function<void()>;

QMenu *subMenu(QMenu *parent, const char *name, const QString &title)
{
    QMenu *menu = parent->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu and the action that shows it are separate objects, so each gets its own name:
    // mnuCFOP and mnuCFOPItem, for example.
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + u"Item");
    return menu;
}

// The handler may be empty for an item that is wired later.
QAction *item(TfrmParamFiscCent &f, QMenu *menu, const char *name, const QString &text,
              Handler handler, const QKeySequence &shortcut = QKeySequence())
{
    return f.addMenuItem(menu, QString::fromLatin1(name), text, std::move(handler), shortcut);
}

QToolButton *button(TfrmParamFiscCent &f, const char *name, const QString &hint, QAction *action)
{
    return f.addToolButton(QString::fromLatin1(name), hint, action);
}

// A button whose click opens a menu of its own.
QToolButton *menuButton(TfrmParamFiscCent &f, const char *name, const QString &hint, QMenu *menu,
                        QAction *action = nullptr)
{
    // btnReplicarNCM passes its menu's own action and so skips setMenu below; btnCadFiscal passes
    // no action and gets its pop-up through setMenu.
    QToolButton *b = f.addToolButton(QString::fromLatin1(name), hint, action);
    // A menu's own action brings its menu; setting it again would drop the action.
    if (!action || action != menu->menuAction())
        b->setMenu(menu);
    // With InstantPopup a press opens the menu at once and does not trigger the button's own
    // action.
    b->setPopupMode(QToolButton::InstantPopup);
    return b;
}

void openBinding(TfrmParamFiscCent &f)
{
    frame::RecordSet &rules = *f.cdsRegra;
    // The active test comes first, so an unloaded list is left before its rows or fields are asked
    // for. Without a current rule the click does nothing.
    if (!rules.isActive() || rules.isEmpty())
        return;
    Cli_vtr80901::CriaVinculoFiscalRegra(rules.fieldByName(u"CDREGRAFISC")->asString(),
                                         rules.fieldByName(u"NMREGRAFISC")->asString(),
                                         rules.fieldByName(u"DTVALREGRAFISC")->asDateTime());
}

// The level items of `menu`, as the level descriptors say.
void buildLevelItems(TfrmParamFiscCent &f, QMenu *menu,
                     std::span<const taxdetail::LevelDesc> levels,
                     std::span<const paramfisccent::LevelMembers> members)
{
    // Levels and members are paired by position: members must have the same order and at least as
    // many entries, as only the number of levels bounds the loop. menuItem is a pointer to member,
    // so each new item lands in the form's own field for that level.
    for (size_t i = 0; i < levels.size(); ++i)
        f.*members[i].menuItem =
            item(f, menu, levels[i].menuItem, QString::fromUtf16(levels[i].caption), Handler());
}

// The items that show a page; the page steps wire them (TfrmParamFiscCentWiring.cpp).
void buildPageMenus(TfrmParamFiscCent &f)
{
    f.mnuImpostoPrincipal =
        subMenu(f.mnuOperacao, "mnuImpostoPrincipal", QStringLiteral("Imposto"));
    // The submenu and its first item carry the same caption but are separate: Controle_Pagina ties
    // the submenu to the outer tax page and this item to the tshImposto sub-page.
    f.mnuImposto =
        item(f, f.mnuImpostoPrincipal, "mnuImposto", QStringLiteral("Imposto"), Handler());
    buildLevelItems(f, f.mnuImpostoPrincipal, taxdetail::levels(),
                    paramfisccent::taxLevelMembers());
    f.mnuCFOP =
        subMenu(f.mnuOperacao, "mnuCFOP", QStringLiteral("Código Fiscal de Operação (CFOP)"));
    buildLevelItems(f, f.mnuCFOP, cfop::levels(), paramfisccent::cfopLevelMembers());
    f.mnuGrupoFiscal =
        item(f, f.mnuOperacao, "mnuGrupoFiscal", QStringLiteral("&Grupo Fiscal"), Handler());
    f.mnuMensagem = item(f, f.mnuOperacao, "mnuMensagem", QStringLiteral("&Mensagens"), Handler());
}

// "Cadastros Fiscais": the five registry screens, as a menu and as the button's pop-up
// (returned).
QMenu *buildRegistries(TfrmParamFiscCent &f, QMenu *menu)
{
    // Each registry appears twice, in the menu and in the pop-up, with its own object name and
    // text in each place but one handler.
    struct Registry
    {
        const char *menuItem;
        const char16_t *menuText;
        const char *popupItem;
        const char16_t *popupText;
        Handler open;
    };
    // A new row here adds the registry to both menus. The first one is opened by module name
    // through LoadBPL, the others by direct calls.
    const Registry registries[] = {
        {"mnuCadFiscProduto", u"&Produto", "mnuOpcaoCadFiscProduto",
         u"Classificação Fiscal (NCM) por Produto",
         [] { frame::LoadBPL(QStringLiteral("QMT01000")); }},
        {"mnuCadFiscFornecedor", u"&Fornecedor", "mnuOpcaoCadFiscFornecedor",
         u"Dados Fiscais do Fornecedor", [] { Cli_vtr80905::CriaCadFiscalFornecedor(); }},
        {"mnuCadFiscCliente", u"&Cliente", "mnuOpcaoCadFiscCliente", u"Dados Fiscais do Cliente",
         [] { Cli_vtr80906::CriaCadFiscalCliente(); }},
        {"mnuDadosFiscImposto", u"&Imposto", "mnuOpcaoCadFiscImposto", u"Dados Fiscais do Imposto",
         [] { Cli_vtr80908::CriaCadFiscalImposto(); }},
        {"mnuCSTImposto", u"C&ST por Imposto", "mnuOpcaoDadosFiscCSTImposto",
         u"Dados Fiscais do CST por Imposto", [] { Cli_vtr80909::CriaCSTImposto(); }},
    };
    // The form is the parent, so the pop-up lives as long as the form although no member holds it.
    auto *popup = new QMenu(&f);
    popup->setObjectName(QStringLiteral("pmnCadFiscal"));
    // The table ends with this function; the items keep working because item() takes the handler
    // by value and each gets its own copy. The pop-up's actions are not those of the menu, so
    // disabling mnuCadastrosFiscais does not reach them. The button control therefore passes that
    // state on to btnCadFiscal with follow().
    for (const Registry &r : registries) {
        item(f, menu, r.menuItem, QString::fromUtf16(r.menuText), r.open);
        item(f, popup, r.popupItem, QString::fromUtf16(r.popupText), r.open);
    }
    return popup;
}

// Returns the registries' pop-up, for its button.
QMenu *buildMaintenanceMenus(TfrmParamFiscCent &f)
{
    QMenu *m = f.mnuManutencao;
    m->addSeparator();
    // The button control does not switch this item, so filtering does not depend on the state of
    // the lists there.
    f.mnuFiltro = item(
        f, m, "mnuFiltro", QStringLiteral("&Filtrar"),
        [] { Cli_vtr80907::CriaFiltroRegraFiscal(); }, QKeySequence(Qt::CTRL | Qt::Key_L));
    f.mnuCadAuto = item(f, m, "mnuCadAuto", QStringLiteral("Cadastramento Automático"),
                        [] { Cli_vtr80912::CriaCadAuto(); });
    // Its two items belong to the NCM operations, which wire them.
    f.mnuOperacaoNCM = subMenu(m, "mnuOperacaoNCM", QStringLiteral("Operação por NCM"));
    f.mnuInclusaoMenuNCM =
        item(f, f.mnuOperacaoNCM, "mnuInclusaoMenuNCM", QStringLiteral("Inclusão"), Handler());
    f.mnuExclusaoNCMMenu =
        item(f, f.mnuOperacaoNCM, "mnuExclusaoNCMMenu", QStringLiteral("Exclusão"), Handler());
    // The form is captured by reference and the rule is read at the click, not when the menu is
    // built. The form must therefore outlive its items; the same holds for mnuVinculoFiscal below.
    f.mnuAtivarRegra = item(f, m, "mnuAtivarRegra", QStringLiteral("Ativar &Regra"),
                            [&f] { f.activation().btnAtivaRegraClick(); });
    f.mnuVinculoFiscal =
        item(f, m, "mnuVinculoFiscal", QStringLiteral("Vínculo Fiscal"), [&f] { openBinding(f); });
    // The module is named by a string that the compiler cannot check, so a wrong name shows up
    // only when the item is clicked.
    f.mnuAgrupImpostos = item(f, m, "mnuAgrupImpostos", QStringLiteral("Agrupamento de Impostos"),
                              [] { frame::LoadBPL(QStringLiteral("VTR81100")); });
    f.mnuParamGrupoFiscal =
        item(f, m, "mnuParamGrupoFiscal", QStringLiteral("Parâmetros de Grupo Fiscal"),
             [] { frame::LoadBPL(QStringLiteral("VTR10200")); });
    // The submenu must exist before buildRegistries fills it; the menu that comes back is the
    // separate pop-up, not this one.
    f.mnuCadastrosFiscais = subMenu(m, "mnuCadastrosFiscais", QStringLiteral("Cadastros &Fiscais"));
    QMenu *registries = buildRegistries(f, f.mnuCadastrosFiscais);
    f.mnuConsultaRegra = item(f, m, "mnuConsultaRegra", QStringLiteral("Consulta Regra Fiscal"),
                              [] { Cli_vtr80902::CriaVerifRegraFiscal(); });
    f.mnuPreviaRegraFiscal =
        item(f, m, "mnuPreviaRegraFiscal", QStringLiteral("Prévia da Regra Fiscal"),
             [] { Cli_vtr80903::CriaPreviaRegraFiscal(); });
    // No step of the screen enables the preview.
    f.mnuPreviaRegraFiscal->setEnabled(false);
    return registries;
}

}  // namespace

void buildActions(TfrmParamFiscCent &f)
{
    buildPageMenus(f);
    // The pop-up is kept in a local because only btnCadFiscal, created further down, needs it.
    QMenu *registries = buildMaintenanceMenus(f);
    f.sbtFiltro = button(f, "sbtFiltro", QStringLiteral("Filtrar"), f.mnuFiltro);
    f.btnCadAuto =
        button(f, "btnCadAuto", QStringLiteral("Cadastramento Automático"), f.mnuCadAuto);
    // The menu's own action is passed, so the enabled state that Controle_Botoes gives
    // mnuOperacaoNCM applies to the button as well.
    f.btnReplicarNCM = menuButton(f, "btnReplicarNCM", QStringLiteral("Operação por NCM"),
                                  f.mnuOperacaoNCM, f.mnuOperacaoNCM->menuAction());
    f.btnAtivaRegra = button(f, "btnAtivaRegra", QStringLiteral("Ativar Regra"), f.mnuAtivarRegra);
    f.btnVinculoFiscal =
        button(f, "btnVinculoFiscal", QStringLiteral("Vínculo Fiscal"), f.mnuVinculoFiscal);
    f.btnGrupoImposto =
        button(f, "btnGrupoImposto", QStringLiteral("Agrupamento de Impostos"), f.mnuAgrupImpostos);
    f.btnParamGrupoFiscal =
        button(f, "btnParamGrupoFiscal", QStringLiteral("Parâmetros de Grupo Fiscal"),
               f.mnuParamGrupoFiscal);
    f.btnCadFiscal = menuButton(f, "btnCadFiscal", QStringLiteral("Cadastros Fiscais"), registries);
    f.sbtConsulta =
        button(f, "sbtConsulta", QStringLiteral("Consulta Regra Fiscal"), f.mnuConsultaRegra);
    // Shares the action that buildMaintenanceMenus disabled, so this button starts out disabled
    // too.
    f.btnPreviaRegraFiscal =
        button(f, "btnPreviaRegraFiscal", QStringLiteral("Prévia da Regra Fiscal"),
               f.mnuPreviaRegraFiscal);
}

}  // namespace paramfisccent
