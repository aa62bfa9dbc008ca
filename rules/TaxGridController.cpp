/*
 * Handles the keys, clicks and drawing of the tax grid and turns them into changes of the tax
 * record set. The mandatory flag is drawn as a check box and toggled by click or space, the origin
 * is set by a typed key, and the tax code is typed or picked in a search. Typed codes are checked
 * by the tax list controller, whose validating state keeps a focus move during a check from
 * starting another one. Key presses that leave the grid go to the rules grid or through the pages
 * controller.
 */
#include "rules/TaxGridController.h"

#include "rules/PagesController.h"
#include "rules/TaxListController.h"
#include "rules/TaxOrigin.h"

#include "frame/core/Lookups.h"
#include "frame/core/Messages.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"

namespace rules {

using namespace Qt::StringLiterals;
using frame::GridColumn;
using frame::RecordSet;

namespace {

const QString kMandatory = u"IDIMPOBRIGREGRA"_s;
const QString kOrigin = u"IDORIGEMPRODIMP"_s;

}  // namespace

TaxGridController::TaxGridController(Parts parts, TaxListController &taxes, PagesController &pages)
    : m_parts(parts), m_taxes(taxes), m_pages(pages)
{
    frame::DbGrid *grid = m_parts.grid;
    grid->OnColEnter = [this] { dbgImpostoColEnter(); };
    grid->OnColExit = [this] { dbgImpostoColExit(); };
    grid->OnCellClick = [this](const GridColumn &c) { dbgImpostoCellClick(c.fieldName); };
    grid->OnDrawColumnCell = [this](const frame::DrawCellInfo &cell) {
        dbgImpostoDrawColumnCell(cell);
    };
    grid->OnEditButtonClick = [this] { dbgImpostoEditButtonClick(); };
    grid->OnKeyDown = [this](int &key, Qt::KeyboardModifiers modifiers) {
        dbgImpostoKeyDown(key, modifiers);
    };
    grid->OnKeyPress = [this](QChar &key) { dbgImpostoKeyPress(key); };
}

void TaxGridController::dbgImpostoColEnter()
{
    // The check box column takes no text editor; entering any other column turns cell editing back
    // on.
    m_parts.grid->setCellEditing(m_parts.grid->selectedField() != kMandatory);
}

void TaxGridController::dbgImpostoColExit()
{
    // vd_Imposto moving the focus to the field it refuses is no exit of the user's.
    if (m_taxes.validating() || m_parts.grid->selectedField() != u"CDIMPOSTO")
        return;
    m_taxes.vd_Imposto(false);
}

void TaxGridController::toggleMandatoryTax()
{
    RecordSet &taxes = *m_parts.taxes;
    // An empty list has no flag to toggle, unless a row is already being edited.
    if (taxes.isEmpty() && !taxes.isEditing())
        return;
    if (!taxes.isEditing())
        taxes.edit();
    frame::Field *flag = taxes.fieldByName(kMandatory);
    // A null flag counts as "N": null and "N" become "S", and any other value becomes "N".
    flag->setValue(flag->isNull() || flag->asString() == u"N" ? u"S"_s : u"N"_s);
    // The toggle is posted at once, together with any other pending changes of the row.
    taxes.post();
}

void TaxGridController::dbgImpostoCellClick(const QString &fieldName)
{
    if (fieldName != kMandatory) {
        m_parts.grid->setCellEditing(true);
        return;
    }
    m_parts.grid->setCellEditing(false);
    toggleMandatoryTax();
}

void TaxGridController::dbgImpostoDrawColumnCell(const frame::DrawCellInfo &cell)
{
    if (m_parts.taxes->isEmpty() || !cell.column || cell.column->fieldName != kMandatory)
        return;
    // The background is filled first to cover the text of the cell. A value other than "S" or "N"
    // then shows an empty cell, with neither image.
    cell.fillBackground();
    const QString value = cell.value.toString();
    if (value == u"S")
        cell.drawImage(*m_parts.imgCheck, 5);
    else if (value == u"N")
        cell.drawImage(*m_parts.imgUncheck, 5);
}

void TaxGridController::dbgImpostoEditButtonClick()
{
    if (m_parts.grid->selectedField() != u"CDIMPOSTO")
        return;
    frame::Query &lookup = *m_parts.taxLookup;
    lookup.close();
    // The parameter is cleared because the query can be run for a single code; the search runs it
    // without one.
    lookup.paramByName(u"P_CDIMPOSTO").clear();
    lookup.open();
    const frame::Messages &msg = *m_parts.messages;
    const QString caption = msg.Msg(u"Imposto"_s) + u'|' + msg.Msg(u"Imposto_n_cad"_s);
    if (!frame::Pesquisar(*m_parts.lookupSource, caption, false, true))
        return;
    RecordSet &taxes = *m_parts.taxes;
    // The row goes into edit only after a choice, so a cancelled search leaves it untouched.
    if (!taxes.isEditing())
        taxes.edit();
    for (const char16_t *name : {u"CDIMPOSTO", u"NMIMPOSTO"})
        taxes.fieldByName(QStringView(name))
            ->setValue(lookup.fieldByName(QStringView(name))->value());
}

void TaxGridController::typeTaxOrigin(QChar key)
{
    RecordSet &taxes = *m_parts.taxes;
    const QString code = TaxOrigin::codeOfKey(key);
    // A key that stands for no origin is dropped before the row is touched, so it does not start
    // an edit.
    if (code.isEmpty() || (taxes.isEmpty() && !taxes.isEditing()))
        return;
    // A row in browse goes into edit first, so the key changes the origin of a stored tax.
    if (!taxes.isEditing())
        taxes.edit();
    m_parts.grid->cancelEditor();  // an open editor would write its old text back
    taxes.fieldByName(kOrigin)->setValue(code);
}

void TaxGridController::dbgImpostoKeyPress(QChar &key)
{
    const QString fieldName = m_parts.grid->selectedField();
    if (fieldName == kOrigin) {
        const QChar typed = key;
        // The key is swallowed before it is interpreted, so the typed character never reaches the
        // cell as text, whether or not it stands for an origin.
        key = QChar();
        typeTaxOrigin(typed);
        return;
    }
    const RecordSet &taxes = *m_parts.taxes;
    const frame::Field *field = taxes.field(fieldName);
    // Tab and the two line end characters still pass on a locked key field, so the user can move
    // on from it.
    const bool passes = key == u'\t' || key == u'\r' || key == u'\n';
    // Key fields can be typed only on a new row; on a stored one the character is dropped.
    if (field && field->isKeyField() && taxes.dsState() != RecordSet::State::Insert && !passes)
        key = QChar();
}

void TaxGridController::dbgImpostoKeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // Ctrl+Delete is swallowed with no action, so the grid does not act on it.
    if (key == Qt::Key_Delete && ctrl) {
        key = 0;
    } else if (key == Qt::Key_PageUp && modifiers.testFlag(Qt::AltModifier)) {
        key = 0;
        // The key is used up even when the rules grid is disabled; the focus then stays here.
        if (m_parts.rulesGrid->isEnabled())
            m_parts.rulesGrid->setFocus();
    } else if (key == Qt::Key_Right && modifiers.testFlag(Qt::ShiftModifier)) {
        // This branch comes before the Ctrl one, so Ctrl+Shift+Right shows the CFOP page, not the
        // default tax page.
        key = 0;
        m_pages.showIfEnabled(m_parts.pgcDadosFiscais, m_parts.tshCFOP);
    } else if (key == Qt::Key_Right && ctrl) {
        key = 0;
        m_pages.showIfEnabled(m_parts.pgcImposto, m_parts.tshImpostoPadrao);
    } else if (key == Qt::Key_Space && !ctrl && m_parts.grid->selectedField() == kMandatory) {
        key = 0;
        toggleMandatoryTax();
    }
}

}  // namespace rules
