// The key-down and key-press steps of the detail grids.
#include "taxdetail/DetailGridEditing.h"

#include "frame/core/Field.h"
#include "frame/core/MaxNumber.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"
#include "taxdetail/DetailGridLevels.h"
#include "taxdetail/LevelDesc.h"

namespace taxdetail {

using namespace Qt::StringLiterals;
using frame::RecordSet;

namespace {

// Control characters as a key press delivers them; keyDown compares Qt::Key values instead, so the
// two steps cannot share these constants.
constexpr QChar kTab(9);
constexpr QChar kEnter(13);
constexpr QChar kPaste(22);  // Ctrl+V

// The references a key clears, with the name shown beside them.
struct ClearedReference
{
    const char16_t *code;
    const char16_t *name;  // set to a single blank; none for the message mark
};

// The state codes are not in the table: Backspace, Space and Delete on SGESTAORIG or SGESTADEST
// are not turned into a clearing here.
constexpr ClearedReference kCleared[] = {
    {u"CDPAISORIG", u"NMPAISORIG"}, {u"CDMUNIORIG", u"NMMUNIORIG"}, {u"CDPAISDEST", u"NMPAISDEST"},
    {u"CDMUNIDEST", u"NMMUNIDEST"}, {u"CDMENSAGEM", nullptr},
};

const ClearedReference *clearedReference(QStringView fieldName)
{
    for (const ClearedReference &row : kCleared) {
        if (fieldName == QStringView(row.code))
            return &row;
    }
    return nullptr;
}

// The keys that a locked key field still lets through. The lock runs before pageKey, so on such a
// field Alt+PageUp is swallowed without jumping, while Shift+Right and Ctrl+Left still reach the
// page jumps.
bool isMovingKey(int key)
{
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

bool passesWithoutEffect(QChar key)
{
    return key == kTab || key == kEnter || key == kPaste;
}

}  // namespace

// Setting `key` to 0 swallows it; a key left unchanged goes on to the grid. The order matters: the
// key field lock comes first, then the page jumps, then the toggle, then the clearing.
void DetailGridEditing::keyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    const GridLevelRules &rules = m_rules;
    const QString fieldName = m_parts.grid->selectedField();
    const frame::Field *field = m_parts.set->field(fieldName);
    if (rules.keyFieldsLocked && field && field->isKeyField() && !inserting() &&
        !isMovingKey(key)) {
        key = 0;
        return;
    }
    if (pageKey(key, modifiers)) {
        key = 0;
        return;
    }
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (key == Qt::Key_Space && isCheckBoxColumn(fieldName) && !ctrl &&
        !(rules.spaceRefusesShift && shift)) {
        // Swallowed before the toggle, because a refused post in postToggled aborts and would skip
        // whatever came after it.
        key = 0;
        toggle(fieldName);
        postToggled();
        return;
    }
    // Modifiers are not looked at here, so Shift+Space clears a reference too. Ctrl+Delete does
    // not get this far, since pageKey has swallowed it.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Space || key == Qt::Key_Delete) &&
        clearedReference(fieldName)) {
        key = 0;
        clearReference(fieldName);
    }
}

// The keys that leave for another page; true when the key is swallowed.
bool DetailGridEditing::pageKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Jumps &jumps = m_parts.jumps;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const auto show = [&jumps](frame::PageControl *pages, QWidget *page) {
        if (jumps.showIfEnabled && pages && page)
            jumps.showIfEnabled(pages, page);
    };
    if (key == Qt::Key_Delete && ctrl)
        return true;  // records are not deleted from the keyboard
    // Swallowed even when the rules grid is absent or disabled; only the focus move depends on it.
    if (key == Qt::Key_PageUp && modifiers.testFlag(Qt::AltModifier)) {
        if (jumps.rulesGrid && jumps.rulesGrid->isEnabled())
            jumps.rulesGrid->setFocus();
        return true;
    }
    // Tested before Ctrl+Right: with both modifiers held, the Shift page wins if there is one,
    // otherwise the Ctrl page is tried.
    if (key == Qt::Key_Right && modifiers.testFlag(Qt::ShiftModifier) && jumps.shiftRightPage) {
        show(jumps.dataPages, jumps.shiftRightPage);
        return true;
    }
    if (key == Qt::Key_Right && ctrl && jumps.ctrlRightPage) {
        show(jumps.levelPages, jumps.ctrlRightPage);
        return true;
    }
    // Unlike the Right keys, this does not ask for a page first. With none set, `show` does
    // nothing and the level's rule alone decides whether the key is swallowed.
    if (key == Qt::Key_Left && ctrl) {
        show(jumps.levelPages, jumps.ctrlLeftPage);
        return m_rules.ctrlLeftConsumed;
    }
    return false;
}

void DetailGridEditing::clearReference(const QString &fieldName)
{
    // The row is used unchecked: callers must have found the column in kCleared first, as keyDown
    // does.
    const ClearedReference *row = clearedReference(fieldName);
    RecordSet &set = *m_parts.set;
    if (!set.isActive())
        return;
    m_parts.grid->cancelEditor();
    ensureEditing();
    set.fieldByName(row->code)->setValue(QString());
    if (row->name)
        set.fieldByName(row->name)->setValue(u" "_s);
}

// A null character swallows the key. The key field filter precedes the column rules, so a refused
// key is neither converted nor written.
void DetailGridEditing::keyPress(QChar &key)
{
    const QString fieldName = m_parts.grid->selectedField();
    if (!filterKeyField(key)) {
        key = QChar();
        return;
    }
    if (fieldName == u"SGESTAORIG" || fieldName == u"SGESTADEST")
        key = key.toUpper();
    if (m_rules.rangeColumns && (fieldName == u"VRRANGINI" || fieldName == u"VRRANGFIM")) {
        filterRange(key);
        return;
    }
    // The mark takes no typed text; it is emptied in keyDown, and its lookup opens the message
    // editor.
    if (fieldName == u"CDMENSAGEM") {
        key = QChar();
        return;
    }
    if (isKeyCodedColumn(fieldName))
        typeCode(fieldName, key);
}

// Step 1: a key field outside an insertion takes Tab, Enter and Ctrl+V alone.
bool DetailGridEditing::filterKeyField(QChar key) const
{
    const frame::Field *field = m_parts.set->field(m_parts.grid->selectedField());
    if (!m_rules.keyFieldsLocked || !field || !field->isKeyField() || inserting())
        return true;
    return passesWithoutEffect(key);
}

void DetailGridEditing::filterRange(QChar &key) const
{
    if (key == u'E' || key == u'e') {
        key = QChar();  // no exponents in a quantity
        return;
    }
    const frame::DbGrid &grid = *m_parts.grid;
    // The key is judged together with the editor's text and selection, not alone; a refusal drops
    // this key and leaves the text as it was.
    const auto [start, length] = grid.editorSelection();
    if (!frame::MaxNumber(key, grid.editorText(), start, length, 10, 0))
        key = QChar();
}

// Step 4: a coded column's key writes its code straight into the field. The character goes
// no further: the cell editor would hold it as a text to convert again on leaving the cell.
void DetailGridEditing::typeCode(const QString &fieldName, QChar &key)
{
    const QChar typed = key;
    // Cleared up front, so each exit below swallows the key unless it puts `typed` back.
    key = QChar();
    if (fieldName == u"IDMOTIDESSTNFE") {
        // The reason code comes from m_exemption, which lives on between key presses, instead of
        // from codeOfKey.
        if (ExemptionReasonKeys::passes(typed))
            writeCode(fieldName, m_exemption.type(typed));
        if (passesWithoutEffect(typed))
            key = typed;
        return;
    }
    if (passesWithoutEffect(typed)) {
        key = typed;
        return;
    }
    // While IDPMCBASECA is not "S" the comparison columns accept no code, and the drop-down button
    // goes as well.
    if (isPmcComparison(fieldName) && !pmcBase()) {
        m_parts.grid->setColumnButtonStyle(fieldName, frame::GridColumn::ButtonStyle::None);
        return;
    }
    writeCode(fieldName, codeOfKey(fieldName, typed, pmcBase()));
}

void DetailGridEditing::writeCode(const QString &fieldName, const QString &code)
{
    // An empty code means there is nothing to write. Leaving before the editor is cancelled keeps
    // such a key from putting the record into editing.
    if (code.isEmpty() || !m_parts.set->isActive())
        return;
    m_parts.grid->cancelEditor();  // an open editor would write its old text back
    ensureEditing();
    m_parts.set->fieldByName(fieldName)->setValue(code);
}

}  // namespace taxdetail
