#include "taxdetail/DetailGridEditing.h"

#include "frame/core/Field.h"
#include "frame/core/Pictures.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "taxdetail/DetailGridLevels.h"
#include "taxdetail/DetailLookups.h"
#include "taxdetail/LevelDesc.h"

namespace taxdetail {

using namespace Qt::StringLiterals;
using frame::GridColumn;
using frame::RecordSet;

namespace {

constexpr const char16_t *kCheckBoxColumns[] = {
    u"IDDIFEALIQ",     u"IDDIFALIQCUSPR",  u"IDPMCBASECA",    u"IDCONSDIFALIQ",
    u"IDIMPODESONERA", u"IDCONSDESONVRNF", u"IDNUTREDBCFECP",
};

// The lookup columns whose button follows the record set's state; SGUNIDEMB has none (its
// list opens by double click) and the key code columns follow the insertion alone.
constexpr const char16_t *kStateButtonColumns[] = {
    u"CDSITUTRIB", u"CDPAISORIG",    u"SGESTAORIG", u"CDMUNIORIG",    u"CDPAISDEST",  u"SGESTADEST",
    u"CDMUNIDEST", u"CDENQLEGALIPI", u"CDCEST",     u"CDBENEFFISCAL", u"CDCLASSTRIB",
};

const QString kPmcBase = u"IDPMCBASECA"_s;

}  // namespace

bool isCheckBoxColumn(QStringView fieldName)
{
    for (const char16_t *name : kCheckBoxColumns) {
        if (fieldName.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

DetailGridEditing::DetailGridEditing(const LevelDesc &desc, const Parts &parts)
    : m_desc(desc),
      m_rules(parts.rules ? *parts.rules : gridLevelRules(desc.level)),
      m_parts(parts),
      m_exemption(*parts.exemptionTimer)
{
    frame::DbGrid *grid = m_parts.grid;
    grid->OnColEnter = [this] { colEnter(); };
    grid->OnCellClick = [this](const GridColumn &column) { cellClick(column); };
    grid->OnDblClick = [this] { lookup(); };
    grid->OnEditButtonClick = [this] { lookup(); };
    grid->OnDrawColumnCell = [this](const frame::DrawCellInfo &cell) { drawCell(cell); };
    grid->OnKeyDown = [this](int &key, Qt::KeyboardModifiers modifiers) {
        keyDown(key, modifiers);
    };
    grid->OnKeyPress = [this](QChar &key) { keyPress(key); };
    QObject::connect(m_parts.set, &RecordSet::stateChanged, grid, [this] { stateChanged(); });
    stateChanged();
}

bool DetailGridEditing::inserting() const
{
    return m_parts.set->dsState() == RecordSet::State::Insert;
}

bool DetailGridEditing::editing() const
{
    return m_parts.set->isEditing();
}

void DetailGridEditing::ensureEditing()
{
    m_parts.set->editOrAppend();
}

bool DetailGridEditing::pmcBase() const
{
    const RecordSet &set = *m_parts.set;
    return set.isActive() && (editing() || !set.isEmpty()) && set.fieldText(kPmcBase) == u"S";
}

void DetailGridEditing::applyPmcButton(const QString &fieldName)
{
    m_parts.grid->setColumnButtonStyle(
        fieldName, pmcBase() ? GridColumn::ButtonStyle::DropDown : GridColumn::ButtonStyle::None);
}

void DetailGridEditing::colEnter()
{
    frame::DbGrid &grid = *m_parts.grid;
    const QString fieldName = grid.selectedField();
    grid.setCellEditing(!isCheckBoxColumn(fieldName));
    if (isPmcComparison(fieldName))
        applyPmcButton(fieldName);
    applyStateButton(fieldName);
}

// A new style closes the column's open editor, and closing it in the middle of a state change
// may move the focus out of the grid, which drops an untouched new row: the column being
// edited takes its style when it is entered next.
void DetailGridEditing::stateChanged()
{
    const QString edited = m_parts.grid->isEditorOpen() ? m_parts.grid->selectedField() : QString();
    for (const char16_t *name : kStateButtonColumns) {
        if (edited != QStringView(name))
            applyStateButton(QString::fromUtf16(name));
    }
    if (!m_desc.pictureField || !m_parts.set->isActive())
        return;
    const QString keyCode = QString::fromUtf16(m_desc.pictureField);
    if (edited != keyCode)
        applyStateButton(keyCode);
    // The code of a new record is typed whole, as the lookup writes it: no mask in the way.
    m_parts.set->fieldByName(keyCode)->setEditMask(inserting() ? QString()
                                                               : frame::DBPict(m_desc.pictureKind));
}

// The lookup buttons show while the record set is edited; the key code's only while a new
// record is inserted.
void DetailGridEditing::applyStateButton(const QString &fieldName)
{
    const bool keyCode = m_desc.pictureField && fieldName == QStringView(m_desc.pictureField);
    bool stateColumn = keyCode;
    for (const char16_t *name : kStateButtonColumns)
        stateColumn = stateColumn || fieldName == QStringView(name);
    if (!stateColumn)
        return;
    const bool shown = keyCode ? inserting() : editing();
    m_parts.grid->setColumnButtonStyle(
        fieldName, shown ? GridColumn::ButtonStyle::Ellipsis : GridColumn::ButtonStyle::None);
}

void DetailGridEditing::toggle(const QString &fieldName)
{
    RecordSet &set = *m_parts.set;
    if (!set.isActive())
        return;
    ensureEditing();
    frame::Field *flag = set.fieldByName(fieldName);
    const QString value = flag->asString();
    const bool ticks = value == u"N" || value.isEmpty();
    flag->setValue(ticks ? u"S"_s : u"N"_s);
    if (fieldName == kPmcBase && !ticks) {
        set.fieldByName(u"IDCONSMVAPMC")->setValue(u"3"_s);
        set.fieldByName(u"IDCONSCOMPBCPMC")->setValue(u"3"_s);
    }
}

void DetailGridEditing::cellClick(const GridColumn &column)
{
    frame::DbGrid &grid = *m_parts.grid;
    if (!isCheckBoxColumn(column.fieldName)) {
        grid.setCellEditing(true);
        return;
    }
    grid.setCellEditing(false);
    toggle(column.fieldName);
    const char16_t *paired = m_rules.pairedFlag;
    if (paired && column.fieldName == u"IDCONSDIFALIQ")
        toggle(QString::fromUtf16(paired));
    postToggled();
}

// A refused post aborts here: the record stays in editing with the flag as toggled, and the
// check's message has been shown.
void DetailGridEditing::postToggled()
{
    if (m_rules.postsToggle && editing())
        m_parts.set->post();
}

void DetailGridEditing::drawCell(const frame::DrawCellInfo &cell) const
{
    if (m_parts.set->isEmpty() || !cell.column)
        return;
    const QString &fieldName = cell.column->fieldName;
    const bool message = fieldName == u"CDMENSAGEM";
    if (!message && !isCheckBoxColumn(fieldName))
        return;
    const Images &images = m_parts.images;
    cell.fillBackground();
    const QString value = cell.value.toString();
    const QPixmap *ticked = message ? images.green : images.check;
    const QPixmap *unticked = message ? images.red : images.uncheck;
    const QPixmap *image = value == u"S" ? ticked : value == u"N" ? unticked : nullptr;
    if (image)
        cell.drawImage(*image, message ? 20 : 5);
}

void DetailGridEditing::lookup()
{
    if (m_parts.lookups)
        m_parts.lookups->open(m_parts.grid->selectedField());
}

}  // namespace taxdetail
