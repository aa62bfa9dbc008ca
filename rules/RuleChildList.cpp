#include "rules/RuleChildList.h"

#include "frame/core/Lookups.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"

namespace rules {

RuleChildList::RuleChildList(const Options &options, const Parts &parts, QObject *parent)
    : frame::ListAreaController(parts.list, parent), m_options(options), m_parts(parts)
{}

void RuleChildList::prepareFirstActivation()
{
    if (m_options.keyField)
        set().fieldByName(m_options.keyField)->setTag(1);
}

frame::AreaState RuleChildList::state() const
{
    frame::AreaState s = ListAreaController::state();
    if (m_options.insertsOnly) {
        s.canEdit = false;
        s.canConfirm = isInserting();
    }
    return s;
}

void RuleChildList::refresh()
{
    const frame::RecordSet &rules = *m_parts.rules;
    const QString rule = rules.isActive() && !rules.isEmpty()
                             ? rules.fieldByName(u"CDREGRAFISC")->asString()
                             : QString();
    frame::ServerCall::loadInto(*m_parts.net, set(), QString::fromLatin1(m_options.loadMethod),
                                {frame::Value(rule)}, 6, QString(), m_parts.aux);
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
    grid().setColumnButtonStyle(m_options.keyField, isInserting()
                                                        ? frame::GridColumn::ButtonStyle::Ellipsis
                                                        : frame::GridColumn::ButtonStyle::None);
}

}  // namespace rules
