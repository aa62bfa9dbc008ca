/*
 * Sets up the tax grid and turns its mouse and keyboard events into changes of cdsImposto.
 * IDIMPOBRIGREGRA acts as a check box: text editing is switched off on it, and a click or Space
 * flips the flag and posts the row at once. The other edits only change the row and leave the post
 * to the user. Leaving the CDIMPOSTO column runs vd_Imposto, which can send the selection back to
 * a refused field. wireTaxes calls wireTaxGrid last, when the fields and the tax search already
 * exist.
 */
#include "rules/TfrmParamFiscCent.h"

#include "rules/TaxOrigin.h"

#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/Lookups.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"

// The tax grid: its columns, the check-box column, the tax search and its keys.

using namespace Qt::StringLiterals;
using frame::GridColumn;
using frame::RecordSet;

namespace {

const QString kMandatory = u"IDIMPOBRIGREGRA"_s;
const QString kOrigin = u"IDORIGEMPRODIMP"_s;

GridColumn column(const char16_t *field, bool readOnly = false, QStringList pickList = {})
{
    GridColumn c;
    c.fieldName = QString::fromUtf16(field);
    c.readOnly = readOnly;
    c.pickList = std::move(pickList);
    return c;
}

bool editing(const RecordSet &set)
{
    return set.dsState() == RecordSet::State::Edit || set.dsState() == RecordSet::State::Insert;
}

}  // namespace

void TfrmParamFiscCent::wireTaxGrid()
{
    // The origin's two choices are texts from the message catalogue. Its column starts read-only,
    // and dtsImpostoStateChange opens it while a row is being inserted. NMIMPOSTO stays read-only
    // because the search and vd_Imposto fill it.
    const rules::TaxOrigin origin = rules::TaxOrigin::fromCatalogue(msgPadrao);
    dbgImposto->setColumns({column(u"CDIMPOSTO"), column(u"NMIMPOSTO", true),
                            column(u"IDIMPOBRIGREGRA"), column(u"CDIMPOSTONFE", true),
                            column(u"IDORIGEMPRODIMP", true, {origin.national, origin.foreign})});
    dbgImposto->OnColEnter = [this] { dbgImpostoColEnter(); };
    dbgImposto->OnColExit = [this] { dbgImpostoColExit(); };
    dbgImposto->OnCellClick = [this](const GridColumn &c) { dbgImpostoCellClick(c.fieldName); };
    dbgImposto->OnDrawColumnCell = [this](const frame::DrawCellInfo &cell) {
        dbgImpostoDrawColumnCell(cell);
    };
    dbgImposto->OnEditButtonClick = [this] { dbgImpostoEditButtonClick(); };
    dbgImposto->OnKeyDown = [this](int &key, Qt::KeyboardModifiers modifiers) {
        dbgImpostoKeyDown(key, modifiers);
    };
    dbgImposto->OnKeyPress = [this](QChar &key) { dbgImpostoKeyPress(key); };
}

void TfrmParamFiscCent::dbgImpostoColEnter()
{
    dbgImposto->setCellEditing(dbgImposto->selectedField() != kMandatory);
}

void TfrmParamFiscCent::dbgImpostoColExit()
{
    // vd_Imposto moving the focus to the field it refuses is no exit of the user's.
    if (m_validatingTax || dbgImposto->selectedField() != u"CDIMPOSTO")
        return;
    // With false an empty code is accepted, so the user can leave the column before typing
    // anything.
    vd_Imposto(false);
}

// Null or "N" becomes "S", and any other value becomes "N". The post goes through
// cdsImpostoBeforePost, so on a row still being inserted one click validates the whole row and can
// be refused. The row is then saved through cdsImpostoAfterPost.
void TfrmParamFiscCent::toggleMandatoryTax()
{
    // An empty list has no row to edit, unless an insert is already open.
    if (cdsImposto->isEmpty() && !editing(*cdsImposto))
        return;
    if (!editing(*cdsImposto))
        cdsImposto->edit();
    frame::Field *flag = cdsImposto->fieldByName(kMandatory);
    flag->setValue(flag->isNull() || flag->asString() == u"N" ? u"S"_s : u"N"_s);
    cdsImposto->post();
}

void TfrmParamFiscCent::dbgImpostoCellClick(const QString &fieldName)
{
    // A click elsewhere must turn text editing on again, since the check-box column turned it off.
    if (fieldName != kMandatory) {
        dbgImposto->setCellEditing(true);
        return;
    }
    dbgImposto->setCellEditing(false);
    toggleMandatoryTax();
}

void TfrmParamFiscCent::dbgImpostoDrawColumnCell(const frame::DrawCellInfo &cell)
{
    if (cdsImposto->isEmpty() || !cell.column || cell.column->fieldName != kMandatory)
        return;
    // The background goes first and covers the cell; a value other than "S" or "N" then stays
    // blank.
    cell.fillBackground();
    const QString value = cell.value.toString();
    if (value == u"S")
        cell.drawImage(imgCheck, 5);
    else if (value == u"N")
        cell.drawImage(imgUncheck, 5);
}

void TfrmParamFiscCent::dbgImpostoEditButtonClick()
{
    if (dbgImposto->selectedField() != u"CDIMPOSTO")
        return;
    qryPesqImposto->close();
    // vd_Imposto uses the same query and leaves its last code in the parameter, so it is cleared
    // before the search opens.
    qryPesqImposto->paramByName(u"P_CDIMPOSTO").clear();
    qryPesqImposto->open();
    const QString caption = msgPadrao.Msg(u"Imposto"_s) + u'|' + msgPadrao.Msg(u"Imposto_n_cad"_s);
    if (!frame::Pesquisar(*dtsPesqImposto, caption, false, true))
        return;
    if (!editing(*cdsImposto))
        cdsImposto->edit();
    // The name is copied together with the code, so the two columns agree before vd_Imposto runs.
    for (const char16_t *name : {u"CDIMPOSTO", u"NMIMPOSTO"})
        cdsImposto->fieldByName(QStringView(name))
            ->setValue(qryPesqImposto->fieldByName(QStringView(name))->value());
}

// Sets the origin from one typed key; a key for which codeOfKey gives no code is ignored. The row
// is not posted here and stays in edit.
void TfrmParamFiscCent::typeTaxOrigin(QChar key)
{
    const QString code = rules::TaxOrigin::codeOfKey(key);
    if (code.isEmpty() || (cdsImposto->isEmpty() && !editing(*cdsImposto)))
        return;
    // A row in browse goes into edit first, so the key changes the origin of a stored tax.
    if (!editing(*cdsImposto))
        cdsImposto->edit();
    dbgImposto->cancelEditor();  // an open editor would write its old text back
    cdsImposto->fieldByName(kOrigin)->setValue(code);
}

void TfrmParamFiscCent::dbgImpostoKeyPress(QChar &key)
{
    const QString fieldName = dbgImposto->selectedField();
    if (fieldName == kOrigin) {
        // The key is blanked before the origin is set, so the grid does not also enter it as text.
        const QChar typed = key;
        key = QChar();
        typeTaxOrigin(typed);
        return;
    }
    // Key fields can be typed only while a row is being inserted. In the other states characters
    // are dropped, but Tab and Enter still pass so that the user can move on.
    const frame::Field *field = cdsImposto->field(fieldName);
    const bool passes = key == u'\t' || key == u'\r' || key == u'\n';
    if (field && field->isKeyField() && cdsImposto->dsState() != RecordSet::State::Insert &&
        !passes)
        key = QChar();
}

// Setting key to 0 marks it as handled. This happens even when the target page or grid is
// disabled, so the key then does nothing. Shift+Right is tested before Ctrl+Right, so with both
// modifiers held the CFOP page wins.
void TfrmParamFiscCent::dbgImpostoKeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (key == Qt::Key_Delete && ctrl) {
        key = 0;
    } else if (key == Qt::Key_PageUp && modifiers.testFlag(Qt::AltModifier)) {
        key = 0;
        if (dbgPadrao->isEnabled())
            dbgPadrao->setFocus();
    } else if (key == Qt::Key_Right && modifiers.testFlag(Qt::ShiftModifier)) {
        key = 0;
        if (pgcDadosFiscais->isPageEnabled(tshCFOP)) {
            pgcDadosFiscais->setActivePage(tshCFOP);
            pgcDadosFiscaisChange();
        }
    } else if (key == Qt::Key_Right && ctrl) {
        key = 0;
        if (pgcImposto->isPageEnabled(tshImpostoPadrao)) {
            pgcImposto->setActivePage(tshImpostoPadrao);
            pgcImpostoChange();
        }
    } else if (key == Qt::Key_Space && !ctrl && dbgImposto->selectedField() == kMandatory) {
        key = 0;
        toggleMandatoryTax();
    }
}
