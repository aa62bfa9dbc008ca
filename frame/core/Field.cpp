/*
 * Connects a field to its cell in the owning record set. Reads go to the owner's current cell; a
 * write goes through the owner first and then to the change handler. The field itself holds
 * settings, not the value.
 */
#include "frame/core/Field.h"

#include "frame/core/FieldValue.h"
#include "frame/core/RecordSet.h"

namespace frame {

Field::Field(RecordSet *owner, int index, const FieldDef &def, bool calculated)
    : QObject(owner), m_owner(owner), m_index(index), m_def(def), m_calculated(calculated)
{
    // The name is put together once, so the owner must have its object name before its fields are
    // created.
    setObjectName(owner->objectName() + def.name);
}

void Field::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibilityChanged();
    Q_EMIT m_owner->layoutChanged();
}

QVariant Field::value() const
{
    return m_owner->currentCell(m_index);
}

void Field::setValue(const QVariant &value)
{
    m_owner->writeCurrentCell(*this, value);
    runChangeHandler();
}

void Field::runChangeHandler()
{
    if (!m_onChange || m_changeDetached > 0)
        return;
    const RecordSet::State state = m_owner->dsState();
    if (state != RecordSet::State::Edit && state != RecordSet::State::Insert)
        return;
    // A copy: the handler may replace itself while it runs.
    const ChangeHandler handler = m_onChange;
    handler(*this);
}

Field::DetachedChange::DetachedChange(Field &field) : m_field(field)
{
    // A count, not a flag, so that an inner scope ending does not switch the handler back on
    // inside an outer one.
    ++m_field.m_changeDetached;
}

Field::DetachedChange::~DetachedChange()
{
    --m_field.m_changeDetached;
}

bool Field::isNull() const
{
    return isNullCell(m_owner->currentCell(m_index));
}

double Field::asFloat() const
{
    const QVariant &cell = m_owner->currentCell(m_index);
    if (isNullCell(cell))
        return 0.0;
    // Text that does not parse as a number reads as 0, the same as null.
    if (m_def.type == FieldType::String)
        return parseNumberText(cell.toString()).value_or(0.0);
    return cell.toDouble();
}

QDateTime Field::asDateTime() const
{
    const QVariant &cell = m_owner->currentCell(m_index);
    if (isNullCell(cell))
        return QDateTime();
    if (m_def.type == FieldType::String)
        return parseDateText(cell.toString()).value_or(QDateTime());
    return cell.toDateTime();
}

}  // namespace frame
