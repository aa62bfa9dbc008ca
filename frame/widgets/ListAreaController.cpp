/*
 * Runs the list actions on one record set and reports which of them currently apply. Insert, edit,
 * delete and post check the set's state themselves, so a call at the wrong moment does nothing.
 * State changes come back through the data source's signal, which updates the controls before the
 * area's own hook runs. The objects in Parts are borrowed and used without a null check, so they
 * must be set and must outlive the controller.
 */
#include "frame/widgets/ListAreaController.h"

#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/Lookups.h"
#include "frame/core/Messages.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/GridRoutines.h"

namespace frame {

using State = RecordSet::State;

ListAreaController::ListAreaController(const Parts &parts, QObject *parent)
    : QObject(parent), m_parts(parts)
{
    // The context name is built once, here, so the source needs its object name before the
    // controller is constructed.
    connect(m_parts.source, &DataSource::stateChanged, this,
            guard(m_parts.source->objectName() + u"StateChange", [this] { runStateChange(); }));
}

void ListAreaController::runStateChange()
{
    if (m_parts.updateControls)
        m_parts.updateControls();
    stateChanged();
}

bool ListAreaController::isEditing() const
{
    return set().isEditing();
}

bool ListAreaController::isInserting() const
{
    return set().dsState() == State::Insert;
}

AreaState ListAreaController::state() const
{
    // An empty list in browse allows only insert. While a row is being edited or inserted, only
    // confirm is allowed.
    const bool browsing = set().dsState() == State::Browse;
    const bool ok = browsing && !set().isEmpty();
    AreaState s;
    s.editing = isEditing();
    s.canInsert = browsing;
    s.canEdit = ok;
    s.canDelete = ok;
    s.canFind = ok;
    s.canConfirm = s.editing;
    return s;
}

void ListAreaController::insert()
{
    if (set().dsState() != State::Browse)
        return;
    FocusKeyField(&grid(), false);
    set().append();
}

void ListAreaController::edit()
{
    if (set().dsState() != State::Browse || set().isEmpty())
        return;
    FocusKeyField(&grid(), true);
    set().edit();
}

void ListAreaController::remove()
{
    // The question comes last in the condition, so the user is asked only when there is a row to
    // delete.
    if (set().dsState() != State::Browse || set().isEmpty() || !confirmed(u"Excl"))
        return;
    set().remove();
    // A delete leaves the list in browse, so its state handlers would not run by themselves.
    Q_EMIT source().stateChanged();
}

void ListAreaController::post()
{
    if (isEditing())
        set().post();
}

void ListAreaController::cancel()
{
    const bool wasEditing = isEditing();
    bool cancelled = false;
    // The question is asked even when nothing is being edited; a yes then drops nothing and
    // afterCancel receives false.
    if (asksToCancel(wasEditing) && confirmed(u"Canc") && wasEditing) {
        // The cell editor is closed before the row it belongs to is dropped.
        grid().cancelEditor();
        set().cancel();
        cancelled = true;
    }
    afterCancel(cancelled);
}

void ListAreaController::find()
{
    if (set().isActive())
        Procura(set());
}

bool ListAreaController::asksToCancel(bool) const
{
    return true;
}

void ListAreaController::afterCancel(bool) {}

bool ListAreaController::confirmed(const char16_t *key) const
{
    return m_parts.questions->ShowMsg(QString::fromUtf16(key), MsgType::Confirmation,
                                      MsgButtons::YesNo) == MsgResult::Yes;
}

}  // namespace frame
