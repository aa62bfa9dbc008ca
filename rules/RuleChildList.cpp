/*
 * Loads the child rows of the current rule and saves each post or delete as it happens. The
 * constructor hooks both events to save(), which sends the pending changes and leaves the
 * follow-up steps to a callback that receives the outcome. After a save that was sent, the rule's
 * status is refreshed first, then the list's own state, and a numbered list is reloaded last.
 */
#include "rules/RuleChildList.h"

#include "frame/core/Lookups.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"
#include "rules/CurrentRule.h"

namespace rules {

RuleChildList::RuleChildList(const Options &options, const Parts &parts, QObject *parent)
    : frame::ListAreaController(parts.list, parent), m_options(options), m_parts(parts)
{
    frame::RecordSet::Events &events = set().events();
    events.afterPost = [this](frame::RecordSet &) { afterPost(); };
    events.afterDelete = [this](frame::RecordSet &) { afterDelete(); };
}

void RuleChildList::prepareFirstActivation()
{
    if (m_options.keyField)
        set().fieldByName(m_options.keyField)->setTag(1);
}

frame::AreaState RuleChildList::state() const
{
    frame::AreaState s = ListAreaController::state();
    if (m_options.insertsOnly) {
        // The base class's answer is narrowed: a row can be confirmed only while it is being
        // inserted.
        s.canEdit = false;
        s.canConfirm = isInserting();
    }
    return s;
}

void RuleChildList::refresh()
{
    frame::ServerCall::loadInto(*m_parts.net, set(), QString::fromLatin1(m_options.loadMethod),
                                {frame::Value(currentRuleText(*m_parts.rules))}, 6, QString(),
                                m_parts.aux);
}

void RuleChildList::afterCancel(bool cancelled)
{
    if (cancelled && m_options.refreshAfterCancel) {
        // As the refresh action does it.
        const frame::BusyScope busy(6);
        refresh();
    }
}

void RuleChildList::stateChanged()
{
    if (!m_options.keyField)
        return;
    // Runs on each state change, so the lookup button appears when an insert begins and goes away
    // when it ends.
    grid().setColumnButtonStyle(m_options.keyField, isInserting()
                                                        ? frame::GridColumn::ButtonStyle::Ellipsis
                                                        : frame::GridColumn::ButtonStyle::None);
}

void RuleChildList::afterPost()
{
    save(true);
}

void RuleChildList::afterDelete()
{
    save(false);
}

// A refused save leaves the change pending and the comparison copy as it was: the error
// goes on to the post or delete that started it.
void RuleChildList::save(bool posted)
{
    const bool numbered = m_options.numberedField != nullptr;
    frame::SaveRequest request{
        .method = QString::fromLatin1(m_options.saveMethod),
        .busyText =
            m_parts.catalogue ? m_parts.catalogue->Msg(QStringLiteral("Atualizando")) : QString(),
        .keyResult = numbered,
        .aux = m_parts.aux};
    request.followUps = [this, posted, numbered](const frame::SaveOutcome &outcome) {
        // Nothing was sent, so the rule's data did not change and an active rule must not be made
        // inactive.
        if (!outcome.sent)
            return;
        if (m_parts.statusRefresh)
            m_parts.statusRefresh();
        runStateChange();
        // The new row does not know its number until the server answers, so the list is read again
        // and the row found by that key. A delete has no row to find and skips this.
        if (posted && numbered) {
            refresh();
            if (!outcome.key.isEmpty())
                set().locateValue(m_options.numberedField, outcome.key, true);
        }
    };
    frame::ServerCall::save(*m_parts.net, set(), request);
}

}  // namespace rules
