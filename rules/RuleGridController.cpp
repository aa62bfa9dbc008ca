/*
 * Connects the rule grid's events to the rule list and the lower pages. Leaving a column starts
 * the check for that field, the button of the tax group column opens a search, and the two flag
 * columns are drawn as check images and switched by a click or the space bar. Both ways of
 * switching meet in toggleRuleFlag, which posts the row at once. The handlers capture this object,
 * so it must outlive their use by the grid.
 */
#include "rules/RuleGridController.h"

#include "rules/Cli_vtr80900.h"
#include "rules/PagesController.h"
#include "rules/RuleListController.h"

#include "frame/core/Lookups.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"

namespace rules {

using frame::RecordSet;

namespace {

const QString kAtiva = QStringLiteral("IDATIVREGRAFISC");
const QString kGrupoFiscal = QStringLiteral("IDUTGRUPOFISCAL");

bool isField(QStringView fieldName, QStringView name)
{
    // Field names are compared without regard to case, so a column may spell its name differently
    // from the constants.
    return fieldName.compare(name, Qt::CaseInsensitive) == 0;
}

bool isFlagColumn(QStringView fieldName)
{
    return isField(fieldName, kAtiva) || isField(fieldName, kGrupoFiscal);
}

}  // namespace

RuleGridController::RuleGridController(Parts parts, RuleListController &ruleList,
                                       PagesController &pages)
    : m_parts(parts), m_ruleList(ruleList), m_pages(pages)
{
    frame::DbGrid *grid = m_parts.grid;
    grid->OnColEnter = [this] { dbgPadraoColEnter(); };
    grid->OnColExit = [this] { dbgPadraoColExit(); };
    grid->OnEditButtonClick = [this] { dbgPadraoEditButtonClick(); };
    grid->OnCellClick = [this](const frame::GridColumn &column) {
        dbgPadraoCellClick(column.fieldName);
    };
    grid->OnKeyDown = [this](int &key, Qt::KeyboardModifiers modifiers) {
        dbgPadraoKeyDown(key, modifiers);
    };
    grid->OnKeyPress = [this](QChar &key) { dbgPadraoKeyPress(key); };
    grid->OnDrawColumnCell = [this](const frame::DrawCellInfo &info) {
        dbgPadraoDrawColumnCell(info);
    };
}

void RuleGridController::dbgPadraoColEnter()
{
    // A flag column is switched, not typed into, so the cell editor is turned off there and on
    // again for the other columns.
    m_parts.grid->setCellEditing(!isFlagColumn(m_parts.grid->selectedField()));
}

void RuleGridController::dbgPadraoColExit()
{
    // While the rule list reports that it is focusing a field, leaving a column checks nothing;
    // otherwise a check that moves the focus could start another one.
    if (m_ruleList.focusingField())
        return;
    const QString field = m_parts.grid->selectedField();
    if (isField(field, u"CDREGRAFISC"))
        m_ruleList.vd_Regra(false);
    else if (isField(field, u"CDGRUPIMPOSTO"))
        m_ruleList.vd_AgrupImpostos(false);
    else if (isField(field, u"DTVALREGRAFISC"))
        m_ruleList.vd_Validade(false);
}

void RuleGridController::dbgPadraoEditButtonClick()
{
    if (!isField(m_parts.grid->selectedField(), u"CDGRUPIMPOSTO"))
        return;
    RecordSet &groups = *m_parts.agrupImpostos;
    frame::ServerCall::loadInto(*m_parts.net, groups, QStringLiteral("GetAgrupImpostos"),
                                {frame::Value(QStringLiteral("T"))});
    const frame::Messages &msg = *m_parts.messages;
    const QString caption =
        msg.Msg(QStringLiteral("GrupoImp")) + u'|' + msg.Msg(QStringLiteral("Grupo_n_cad"));
    // Without a choice the rule row is left untouched, and it is not put into edit mode either.
    if (!frame::Pesquisar(groups, caption, false, true))
        return;
    // A row already being edited or inserted is kept as it is; otherwise the values below need
    // edit mode first.
    if (!m_ruleList.isEditing())
        m_parts.rules->edit();
    // Code and name are copied together, so the row cannot show the name of another group.
    for (const char16_t *name : {u"CDGRUPIMPOSTO", u"NMGRUPIMPOSTO"})
        m_parts.rules->fieldByName(name)->setValue(groups.fieldByName(name)->value());
    // The open cell editor still shows what was typed before the search.
    m_parts.grid->cancelEditor();
}

void RuleGridController::dbgPadraoCellClick(const QString &fieldName)
{
    if (!isFlagColumn(fieldName)) {
        // The click may come after one on a flag cell, which turned cell editing off.
        m_parts.grid->setCellEditing(true);
        return;
    }
    m_parts.grid->setCellEditing(false);
    toggleRuleFlag(fieldName);
}

void RuleGridController::dbgPadraoDrawColumnCell(const frame::DrawCellInfo &info)
{
    // With no rules there is no flag to show, and the columns that are not flags keep the grid's
    // own drawing.
    if (m_parts.rules->isEmpty() || !info.column || !isFlagColumn(info.column->fieldName))
        return;
    info.fillBackground();
    const QString flag = info.value.toString();
    // A value other than S or N, such as an empty one, gets the background and no image.
    if (flag == u"S")
        info.drawImage(*m_parts.imgCheck, 5);
    else if (flag == u"N")
        info.drawImage(*m_parts.imgUncheck, 5);
}

void RuleGridController::toggleRuleFlag(const QString &fieldName)
{
    RecordSet &rules = *m_parts.rules;
    if (rules.isEmpty())
        return;
    frame::Field &flag = *rules.fieldByName(fieldName);
    if (isField(fieldName, kAtiva)) {
        // Activation is the activation action's; a click only deactivates.
        if (flag.asString() != u"S")
            return;
        Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
        // The rule is put under control before the post, so leaving it brings up the question of
        // RuleActivation::ControleAtivacao. An inactive rule returned above and never gets here.
        unit.stControlaAtivacao = QStringLiteral("S");
        unit.stRegraControlada = rules.fieldByName(u"CDREGRAFISC")->asString();
        rules.edit();
        flag.setAsString(QStringLiteral("N"));
        // Unlike AtualizaStatusRegra, this posts with the record set's handlers attached and
        // merges nothing, because here the N is a real change to the rule.
        rules.post();
        return;
    }
    rules.edit();
    const QString now = flag.asString();
    // An empty flag counts as N: empty and N become S, and S becomes N.
    flag.setAsString(now.isEmpty() || now == u"N" ? QStringLiteral("S") : QStringLiteral("N"));
    rules.post();
}

void RuleGridController::dbgPadraoKeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    // Consumed here so that the grid does not delete the row on its own.
    if (key == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
        key = 0;
        return;
    }
    if (key == Qt::Key_PageDown && (mods & Qt::AltModifier)) {
        key = 0;
        m_pages.focusLowerGrid();
        return;
    }
    const QString selected = m_parts.grid->selectedField();
    // Space switches a flag as a click does. With Ctrl held, or in another column, the key goes on
    // to the grid.
    if (key == Qt::Key_Space && !(mods & Qt::ControlModifier) && isFlagColumn(selected)) {
        key = 0;
        toggleRuleFlag(selected);
    }
}

void RuleGridController::dbgPadraoKeyPress(QChar &key)
{
    // 9 is Tab and 13 is Enter; they move or confirm and must work on a key field too.
    if (key == QChar(9) || key == QChar(13))
        return;
    const int column = m_parts.grid->selectedIndex();
    // A negative index means that no column is selected; the key then passes, as there is no key
    // field to protect.
    const frame::Field *field = column >= 0 ? m_parts.grid->columnField(column) : nullptr;
    // The key identifies a stored rule, so typing into it is dropped unless the row is a new one.
    if (field && field->isKeyField() && !m_ruleList.isInserting())
        key = QChar();
}

}  // namespace rules
