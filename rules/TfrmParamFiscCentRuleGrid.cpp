/*
 * Handles clicks, keys and painting in the rule grid. The two flag columns hold "S" or "N" but are
 * drawn as check boxes, so text editing is switched off in them, and a click or the space bar goes
 * to toggleRuleFlag, which edits and posts the row in one step. Leaving a code or date column
 * calls the matching vd_ check in its lenient form. m_focusingRuleField, set by refuseRuleField,
 * silences that check while the selection is moved by code.
 */
#include "rules/TfrmParamFiscCent.h"

#include "rules/Cli_vtr80900.h"

#include "frame/core/Lookups.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"

// The rule grid's cells and keys: column checks, the tax group search, the check boxes.

using frame::RecordSet;

namespace {

const QString kAtiva = QStringLiteral("IDATIVREGRAFISC");
const QString kGrupoFiscal = QStringLiteral("IDUTGRUPOFISCAL");

bool isFlagColumn(QStringView fieldName)
{
    return fieldName.compare(kAtiva, Qt::CaseInsensitive) == 0 ||
           fieldName.compare(kGrupoFiscal, Qt::CaseInsensitive) == 0;
}

bool isField(QStringView fieldName, QStringView name)
{
    return fieldName.compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace

void TfrmParamFiscCent::wireRuleGrid()
{
    dbgPadrao->OnColEnter = [this] { dbgPadraoColEnter(); };
    dbgPadrao->OnColExit = [this] { dbgPadraoColExit(); };
    dbgPadrao->OnEditButtonClick = [this] { dbgPadraoEditButtonClick(); };
    dbgPadrao->OnCellClick = [this](const frame::GridColumn &column) {
        dbgPadraoCellClick(column.fieldName);
    };
    dbgPadrao->OnKeyDown = [this](int &key, Qt::KeyboardModifiers modifiers) {
        dbgPadraoKeyDown(key, modifiers);
    };
    dbgPadrao->OnKeyPress = [this](QChar &key) { dbgPadraoKeyPress(key); };
    dbgPadrao->OnDrawColumnCell = [this](const frame::DrawCellInfo &info) {
        // Other columns, and the grid of an empty list, are left to their normal drawing.
        if (cdsRegra->isEmpty() || !info.column || !isFlagColumn(info.column->fieldName))
            return;
        // The background comes first, so the image lies on a plain cell. A value other than "S" or
        // "N" leaves the cell blank.
        info.fillBackground();
        const QString flag = info.value.toString();
        if (flag == u"S")
            info.drawImage(imgCheck, 5);
        else if (flag == u"N")
            info.drawImage(imgUncheck, 5);
    };
}

void TfrmParamFiscCent::dbgPadraoColEnter()
{
    // Entering a flag column closes the cell to typing and entering another opens it again, so the
    // setting always matches the selected column.
    dbgPadrao->setCellEditing(!isFlagColumn(dbgPadrao->selectedField()));
}

void TfrmParamFiscCent::dbgPadraoColExit()
{
    // Without this, refusing one column could start the check of another and replace the message
    // meant for the user.
    if (m_focusingRuleField)
        return;
    const QString field = dbgPadrao->selectedField();
    // False means an empty cell may be left; cdsRegraBeforePost repeats the checks with true.
    if (isField(field, u"CDREGRAFISC"))
        vd_Regra(false);
    else if (isField(field, u"CDGRUPIMPOSTO"))
        vd_AgrupImpostos(false);
    else if (isField(field, u"DTVALREGRAFISC"))
        vd_Validade(false);
}

void TfrmParamFiscCent::dbgPadraoEditButtonClick()
{
    if (!isField(dbgPadrao->selectedField(), u"CDGRUPIMPOSTO"))
        return;
    // "T" stands where vd_AgrupImpostos passes a single group code to the same server method.
    frame::ServerCall::loadInto(*netParamFiscCent, *cdsAgrupImpostos,
                                QStringLiteral("GetAgrupImpostos"),
                                {frame::Value(QStringLiteral("T"))});
    const QString caption = msgPadrao.Msg(QStringLiteral("GrupoImp")) + u'|' +
                            msgPadrao.Msg(QStringLiteral("Grupo_n_cad"));
    if (!frame::Pesquisar(*cdsAgrupImpostos, caption, false, true))
        return;
    // The row is opened only after a group was chosen, so a cancelled search leaves the rule
    // untouched. A row already in edit or insert is used as it is.
    if (!ruleListEditing())
        cdsRegra->edit();
    // Code and name are copied together from the chosen row, so they cannot disagree.
    for (const char16_t *name : {u"CDGRUPIMPOSTO", u"NMGRUPIMPOSTO"})
        cdsRegra->fieldByName(name)->setValue(cdsAgrupImpostos->fieldByName(name)->value());
    // The open cell editor still shows what was typed before the search.
    dbgPadrao->cancelEditor();
}

void TfrmParamFiscCent::dbgPadraoCellClick(const QString &fieldName)
{
    if (!isFlagColumn(fieldName)) {
        dbgPadrao->setCellEditing(true);
        return;
    }
    dbgPadrao->setCellEditing(false);
    toggleRuleFlag(fieldName);
}

// Changes a flag and posts at once, so one click or key press runs the full set of checks before
// post and the save after it.
void TfrmParamFiscCent::toggleRuleFlag(const QString &fieldName)
{
    if (cdsRegra->isEmpty())
        return;
    frame::Field &flag = *cdsRegra->fieldByName(fieldName);
    if (isField(fieldName, kAtiva)) {
        // Activation is the activation action's; a click only deactivates.
        if (flag.asString() != u"S")
            return;
        Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
        // Set before post(), because the post and save handlers run inside that call and the unit
        // must already name the rule.
        unit.stControlaAtivacao = QStringLiteral("S");
        unit.stRegraControlada = cdsRegra->fieldByName(u"CDREGRAFISC")->asString();
        cdsRegra->edit();
        flag.setAsString(QStringLiteral("N"));
        cdsRegra->post();
        return;
    }
    // edit() has to precede the change: its before-edit handler stores the old group flag, which
    // the before-post handler compares with the new one. After the change it would store the new
    // value and see no difference.
    cdsRegra->edit();
    const QString now = flag.asString();
    // An empty flag counts as "N": empty and "N" become "S", other values become "N".
    flag.setAsString(now.isEmpty() || now == u"N" ? QStringLiteral("S") : QStringLiteral("N"));
    cdsRegra->post();
}

void TfrmParamFiscCent::dbgPadraoKeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
        // key is a reference, and zeroing it marks the press as used up, so Ctrl+Delete does
        // nothing in this grid.
        key = 0;
        return;
    }
    if (key == Qt::Key_PageDown && (mods & Qt::AltModifier)) {
        key = 0;
        focusLowerGrid();
        return;
    }
    if (key == Qt::Key_Space && !(mods & Qt::ControlModifier) &&
        isFlagColumn(dbgPadrao->selectedField())) {
        // Space is taken only in a flag column and without Ctrl; in a text column it stays an
        // ordinary character.
        key = 0;
        toggleRuleFlag(dbgPadrao->selectedField());
    }
}

// Moves the focus to the grid on the visible lower page. A disabled page counts as no page, on the
// outer and on the inner level, and then the focus stays in the rule grid.
void TfrmParamFiscCent::focusLowerGrid()
{
    auto enabledPage = [](frame::PageControl *pages) -> QWidget * {
        QWidget *page = pages ? pages->activePage() : nullptr;
        return page && pages->isPageEnabled(page) ? page : nullptr;
    };
    QWidget *page = enabledPage(pgcDadosFiscais);
    frame::DbGrid *grid = nullptr;
    if (page == tshGrupoFiscal) {
        grid = dbgGrupoFiscal;
    } else if (page == tshMensagem) {
        grid = dbgMensagem;
    } else if (page == tshCFOP) {
        // CFOP and tax pages have a second page control, so both levels must be enabled. With
        // tshCFOP and tshNCMCFOP active, for example, the result is dbgNCMCFOP.
        QWidget *sub = enabledPage(pgcCFOP);
        grid = sub == tshPadraoCFOP    ? dbgPadraoCFOP
               : sub == tshNCMCFOP     ? dbgNCMCFOP
               : sub == tshProdutoCFOP ? dbgCFOP
                                       : nullptr;
    } else if (page == tshImpostoPrincipal) {
        QWidget *sub = enabledPage(pgcImposto);
        grid = sub == tshImposto          ? dbgImposto
               : sub == tshImpostoPadrao  ? dbgImpostoPadrao
               : sub == tshNCM            ? dbgNCM
               : sub == tshImpostoProduto ? dbgImpostoProduto
                                          : nullptr;
    }
    if (grid && grid->isEnabled())
        grid->setFocus();
}

void TfrmParamFiscCent::dbgPadraoKeyPress(QChar &key)
{
    // Tab and Enter pass through, since they move or confirm and put no text in the cell.
    if (key == QChar(9) || key == QChar(13))
        return;
    // A negative index means no column is selected; the field is then null and the key is left
    // alone.
    const int column = dbgPadrao->selectedIndex();
    const frame::Field *field = column >= 0 ? dbgPadrao->columnField(column) : nullptr;
    // Key fields accept typing only while the rule is being inserted. For an existing rule the
    // character is replaced by a null one.
    if (field && field->isKeyField() && cdsRegra->dsState() != RecordSet::State::Insert)
        key = QChar();
}
