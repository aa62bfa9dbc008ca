/*
 * Hooks the key events of one child grid and decides which keys the grid itself still gets. Both
 * handlers take the key by reference and clear it to consume it. The handlers capture this object,
 * so it must live as long as the grid can call them.
 */
#include "rules/RuleChildGridKeys.h"

#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"

namespace rules {

RuleChildGridKeys::RuleChildGridKeys(Parts parts) : m_parts(std::move(parts))
{
    m_parts.grid->OnKeyDown = [this](int &key, Qt::KeyboardModifiers modifiers) {
        keyDown(key, modifiers);
    };
    m_parts.grid->OnKeyPress = [this](QChar &key) { keyPress(key); };
}

void RuleChildGridKeys::keyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    QWidget *side = nullptr;
    if (ctrl && key == Qt::Key_Left)
        side = m_parts.ctrlLeftPage;
    else if (ctrl && key == Qt::Key_Right)
        side = m_parts.ctrlRightPage;
    if (side) {
        // The key is consumed even if the page turns out to be disabled, so the grid does not move
        // its column instead.
        key = 0;
        m_parts.showIfEnabled(m_parts.pages, side);
    } else if (ctrl && key == Qt::Key_Delete) {
        key = 0;
    } else if (key == Qt::Key_PageUp && modifiers.testFlag(Qt::AltModifier)) {
        key = 0;
        if (m_parts.rulesGrid->isEnabled())
            m_parts.rulesGrid->setFocus();
    }
}

void RuleChildGridKeys::keyPress(QChar &key)
{
    const frame::RecordSet *set = m_parts.grid->recordSet();
    const frame::Field *field = set ? set->field(m_parts.grid->selectedField()) : nullptr;
    // Tab and Enter pass even on a key field, as they type nothing into it.
    const bool passes = key == u'\t' || key == u'\r' || key == u'\n';
    if (field && field->isKeyField() && set->dsState() != frame::RecordSet::State::Insert &&
        !passes)
        key = QChar();
}

}  // namespace rules
