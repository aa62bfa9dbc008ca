/*
 * Joins one level's record set, grid and comparison copy to the behaviour its descriptor lists.
 * The constructor hooks the new-record event and, given a save method and a connection, the saves;
 * checks exist only after attachChecks(). Rows arrive through refresh() or fill(), and each of
 * these, like empty(), treats the list and its copy together. insert() only appends; the starting
 * values come from the event. The descriptor is held by reference and must outlive the controller.
 */
#include "taxdetail/LevelController.h"

#include "frame/core/DataSource.h"
#include "frame/core/Lookups.h"
#include "frame/core/Pictures.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"
#include "taxdetail/FieldConversions.h"

#include <QPointer>

namespace taxdetail {

namespace {

constexpr int kLoadBusy = 6;

// The text of a field of the current row; empty for an empty or closed list.
QString currentText(const frame::RecordSet *set, QStringView fieldName)
{
    // A null set is expected: callers pass the owner source's data set as it is.
    if (!set || !set->isActive() || set->isEmpty())
        return QString();
    const frame::Field *field = set->field(fieldName);
    return field ? field->asString() : QString();
}

}  // namespace

LevelController::LevelController(const LevelDesc &desc, const Parts &parts, QObject *parent)
    : frame::ListAreaController(parts.list, parent), m_desc(desc), m_parts(parts)
{
    // The grid may draw while the screen is taken down, after its controllers went.
    const QPointer<frame::DbGrid> levelGrid = &grid();
    // Captures the guarded pointer, not the controller, so it stays callable later and answers
    // false once the grid is destroyed.
    const auto cestEdited = [levelGrid] {
        return levelGrid && levelGrid->selectedField().compare(u"CDCEST", Qt::CaseInsensitive) == 0;
    };
    if (m_parts.catalogue)
        attachFieldConversions(set(), *m_parts.catalogue, cestEdited);
    set().events().onNewRecord = [this](frame::RecordSet &) { fillNewRecord(); };
    // A level shown without a server (a grid on its own) keeps its changes to itself.
    if (m_desc.save.method && m_parts.net)
        attachSave();
}

void LevelController::attachSave()
{
    m_save = std::make_unique<LevelSave>(
        m_desc.save, LevelSave::Parts{.net = m_parts.net,
                                      .set = &set(),
                                      .aux = m_parts.aux,
                                      .messages = m_parts.messages,
                                      .catalogue = m_parts.catalogue,
                                      .statusRefresh =
                                          [this] {
                                              // LevelSave calls its statusRefresh unchecked, so
                                              // this wrapper absorbs an empty one.
                                              if (m_parts.statusRefresh)
                                                  m_parts.statusRefresh();
                                          },
                                      .stateChange = [this] { runStateChange(); },
                                      .refresh =
                                          [this] {
                                              // As the refresh action does it.
                                              const frame::BusyScope busy(kLoadBusy);
                                              refresh();
                                          },
                                      .emptyFields = [this] { return emptyFields(); },
                                      .cestMarker = m_parts.cestMarker});
    m_save->attach();
}

void LevelController::fillNewRecord()
{
    const frame::RecordSet *owner = m_parts.owner ? m_parts.owner->dataSet() : nullptr;
    for (const NewValue &start : m_desc.newValues) {
        frame::Field *field = set().field(start.field);
        if (!field)
            continue;
        // For a null value and an owner row holding "12" in the same-named field, the record
        // starts with "12"; without an owner row it gets an empty text.
        field->setValue(start.value ? QString::fromUtf16(start.value)
                                    : currentText(owner, start.field));
    }
}

void LevelController::insert()
{
    // In any other state, such as an unfinished edit or a closed set, the request is ignored.
    if (set().dsState() != frame::RecordSet::State::Browse)
        return;
    grid().setFocus();
    grid().setSelectedField(m_desc.firstField);
    set().append();
}

LevelController::~LevelController() = default;

void LevelController::attachChecks(DetailChecks::Parts parts)
{
    // These three overwrite whatever the caller put there, so the checks work on the same set,
    // copy and grid as the controller.
    parts.set = &set();
    parts.aux = m_parts.aux;
    parts.grid = &grid();
    m_checks = std::make_unique<DetailChecks>(m_desc, parts);
}

frame::DataSource *LevelController::nameSource() const
{
    return m_desc.nameOfOwner ? m_parts.owner : &source();
}

void LevelController::prepareFirstActivation()
{
    // The named fields must exist on the set, since the lookups here are used unchecked, unlike in
    // fillNewRecord().
    if (m_desc.pictureField)
        set().fieldByName(m_desc.pictureField)->setEditMask(frame::DBPict(m_desc.pictureKind));
    for (const char16_t *name : m_desc.keyFields)
        set().fieldByName(name)->setTag(1);
}

frame::ValueList LevelController::loadArguments() const
{
    const frame::RecordSet *owner = m_parts.owner->dataSet();
    frame::ValueList args;
    // With loadArgs {field, kAll} and an owner row holding "12", the call gets "12", "T". With no
    // owner row the first becomes empty, but the argument count stays the same.
    for (const char16_t *field : m_desc.loadArgs)
        args << frame::Value(field ? currentText(owner, field) : QStringLiteral("T"));
    return args;
}

void LevelController::refresh()
{
    // Needs both the connection and the owner. The copy goes into the same call, so one answer
    // serves both.
    frame::ServerCall::loadInto(*m_parts.net, set(), QString::fromLatin1(m_desc.loadMethod),
                                loadArguments(), kLoadBusy, QString(), m_parts.aux);
}

void LevelController::fill(const frame::Value &packet)
{
    set().loadTable(packet.toTable());
    // Copied from the list just loaded rather than from the packet, so both start from the same
    // rows.
    aux().loadTable(set().dataTable());
}

void LevelController::empty()
{
    set().createEmpty();
    aux().createEmpty();
}

bool LevelController::asksToCancel(bool editing) const
{
    // Without the descriptor's flag it asks even when nothing is being edited.
    return editing || !m_desc.cancelAsksOnlyWhileEditing;
}

void LevelController::afterCancel(bool cancelled)
{
    if (cancelled && m_desc.refreshAfterCancel) {
        // As the refresh action does it.
        const frame::BusyScope busy(kLoadBusy);
        refresh();
    }
    // Runs after the reload because the buttons depend on the row that is then current, and also
    // when the cancel did not go through.
    if (m_desc.pmcColumns)
        applyPmcButtons();
}

void LevelController::applyPmcButtons()
{
    // The order matters: the field is read only once the set is known to be open and to have a
    // row.
    const bool pmc = set().isActive() && !set().isEmpty() &&
                     set().fieldText(QStringLiteral("IDPMCBASECA")) == u"S";
    // The style belongs to the whole column, not to a row, so it holds until this runs again.
    const auto style =
        pmc ? frame::GridColumn::ButtonStyle::Auto : frame::GridColumn::ButtonStyle::None;
    for (const char16_t *field : {u"IDCONSMVAPMC", u"IDCONSCOMPBCPMC"})
        grid().setColumnButtonStyle(field, style);
}

}  // namespace taxdetail
