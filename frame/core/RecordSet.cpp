/*
 * Keeps the field layout of an in-memory record set and takes the set through loading, emptying
 * and closing. The field list, the declared flags and the column map run in parallel, and rows
 * with cells of their own follow the same order, so a new field is added to all of them at once
 * and packet fields are removed only after the rows are gone. A load checks the declared types,
 * drops the old rows, fits the fields to the new columns, points one record at each table row,
 * then resets position and state and announces the new data.
 */
#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace frame {

RecordSet::RecordSet(const QString &name, QObject *parent) : QObject(parent), d(new Impl)
{
    setObjectName(name);
    connect(this, &QObject::objectNameChanged, this, [this] { renameFields(); });
}

RecordSet::~RecordSet() = default;

Field *RecordSet::createField(const FieldDef &def, bool calculated, bool declared)
{
    auto *field = new Field(this, int(m_fields.size()), def, calculated);
    m_fields.append(field);
    d->declared.append(declared);
    d->hasCalculated = d->hasCalculated || calculated;
    d->columnOf.append(-1);
    // Rows with cells of their own get an empty cell for the new field.
    const auto widen = [](Impl::Record &record) {
        if (!record.own)
            return;
        // An empty list means the row has no such cells and is read from the table; appending to
        // it would turn it into a one-cell row.
        if (!record.own->cells.isEmpty())
            record.own->cells.append(QVariant());
        if (!record.own->merged.isEmpty())
            record.own->merged.append(QVariant());
    };
    for (Impl::Record &record : d->records)
        widen(record);
    for (Impl::Removed &gone : d->removed)
        widen(gone.record);
    // The edit buffer is indexed by field as well, so a field added during an edit needs its slot
    // there.
    if (isActive() && m_state != State::Browse)
        d->buffer.append(QVariant());
    return field;
}

Field *RecordSet::addField(const QString &name, FieldType type, int size)
{
    if (field(name))
        throw std::invalid_argument(
            u"O campo \"%1\" já existe em %2."_s.arg(name, objectName()).toStdString());
    Field *f = createField({name, type, size}, false, true);
    Q_EMIT layoutChanged();
    return f;
}

Field *RecordSet::addCalculatedField(const QString &name, FieldType type, int size)
{
    if (field(name))
        throw std::invalid_argument(
            u"O campo \"%1\" já existe em %2."_s.arg(name, objectName()).toStdString());
    Field *f = createField({name, type, size}, true, true);
    Q_EMIT layoutChanged();
    return f;
}

Field *RecordSet::field(QStringView name) const
{
    for (Field *f : m_fields) {
        if (name.compare(f->fieldName(), Qt::CaseInsensitive) == 0)
            return f;
    }
    return nullptr;
}

Field *RecordSet::fieldByName(QStringView name) const
{
    if (Field *f = field(name))
        return f;
    throw std::invalid_argument(
        u"O campo \"%1\" não existe em %2."_s.arg(name.toString(), objectName()).toStdString());
}

void RecordSet::renameFields()
{
    for (Field *f : m_fields)
        f->setObjectName(objectName() + f->fieldName());
}

void RecordSet::removePacketFields()
{
    // Going backwards keeps the positions still to be visited valid while entries are taken out.
    for (qsizetype i = m_fields.size() - 1; i >= 0; --i) {
        if (d->declared.at(i))
            continue;
        delete m_fields.takeAt(i);
        d->declared.removeAt(i);
        d->columnOf.removeAt(i);
    }
    // Fields left behind move up: with fields 0 and 2 kept, the second one becomes index 1.
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        m_fields.at(i)->m_index = int(i);
}

// Declared fields stay; packet fields not declared become hidden fields, or plain fields
// when the screen declared none. sourceOf[i] is the packet column of field i, or -1.
void RecordSet::checkDeclaredTypes(const QList<FieldDef> &packetFields) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const Field *f = m_fields.at(i);
        // Undeclared fields are skipped because the next layout step replaces them, and calculated
        // ones because they take no column.
        if (!d->declared.at(i) || f->isCalculated())
            continue;
        const int column = indexOfField(packetFields, f->fieldName());
        if (column >= 0 && packetFields.at(column).type != f->type())
            throw std::invalid_argument(
                u"O campo \"%1\" de %2 é do tipo %3, mas os dados o trazem como %4."_s
                    .arg(f->fieldName(), objectName(), fieldTypeName(f->type()),
                         fieldTypeName(packetFields.at(column).type))
                    .toStdString());
    }
}

void RecordSet::prepareLayout(const QList<FieldDef> &packetFields, QList<int> &sourceOf)
{
    const int before = int(m_fields.size());
    removePacketFields();
    bool anyDeclaredData = false;
    for (const Field *f : std::as_const(m_fields))
        anyDeclaredData = anyDeclaredData || !f->isCalculated();
    sourceOf.clear();
    for (const Field *f : std::as_const(m_fields))
        sourceOf.append(f->isCalculated() ? -1 : indexOfField(packetFields, f->fieldName()));
    for (int column = 0; column < packetFields.size(); ++column) {
        if (sourceOf.contains(column))
            continue;
        // Declared NOME against columns ID, NOME starts with sourceOf [1]; ID then becomes field
        // 1, hidden, and sourceOf ends as [1, 0].
        Field *f = createField(packetFields.at(column), false, false);
        f->setHidden(anyDeclaredData);
        if (anyDeclaredData)
            f->setVisible(false);
        sourceOf.append(column);
    }
    d->columnOf = sourceOf;
    // Without declared data fields all the plain ones were made anew, so listeners must hear of it
    // even when the count is equal.
    if (before != m_fields.size() || !anyDeclaredData)
        Q_EMIT layoutChanged();
}

void RecordSet::loadPacket(const DataPacket &packet)
{
    checkDeclaredTypes(packet.fields);
    loadTable(PacketTable::fromPacket(packet));
}

void RecordSet::loadTable(TablePtr table)
{
    // A mismatch throws here, while the old rows are still untouched.
    checkDeclaredTypes(table->fields());
    d->readRest = nullptr;
    // The old rows go first, so the new layout is not laid over rows about to be dropped.
    d->records.clear();
    d->removed.clear();
    d->buffer.clear();
    QList<int> sourceOf;
    prepareLayout(table->fields(), sourceOf);
    d->records.resize(size_t(table->rowCount()));
    // Each record holds just its row number; values stay in the shared table until the row gets
    // cells of its own.
    for (int r = 0; r < table->rowCount(); ++r)
        d->records[size_t(r)].tableRow = r;
    d->table = std::move(table);
    resetAfterLoad();
}

void RecordSet::createEmpty()
{
    d->readRest = nullptr;
    d->records.clear();
    d->removed.clear();
    d->buffer.clear();
    removePacketFields();
    d->table.reset();
    // With no table, every field maps to -1 and reads null unless the row has its own cells.
    d->columnOf = QList<int>(m_fields.size(), -1);
    resetAfterLoad();
}

void RecordSet::resetAfterLoad()
{
    d->removed.clear();
    d->buffer.clear();
    d->modified = false;
    // Order 0 marks an unchanged row, so changes are numbered from 1.
    d->nextOrder = 1;
    m_state = State::Browse;
    rebuildVisible();
    // The filter stays on across a load, so the first visible row becomes current; with none, the
    // position is -1 and both bof and eof are true.
    d->current = d->visibleCount(m_filtered) > 0 ? 0 : -1;
    d->bof = true;
    d->eof = d->current < 0;
    Q_EMIT dataReset();
    // A load replaces the whole set, as closing and opening it would: the screens' state
    // handlers (which enable actions by emptiness) hear of it even when it stays in browse.
    Q_EMIT stateChanged();
    Q_EMIT currentChanged();
    if (d->current >= 0)
        fire(m_events.afterScroll);
}

void RecordSet::close()
{
    // Done before the early return, so a closed set drops its pending reader too.
    d->readRest = nullptr;
    if (!isActive())
        return;
    d->records.clear();
    d->table.reset();
    d->removed.clear();
    d->visible.clear();
    d->buffer.clear();
    d->modified = false;
    d->current = -1;
    d->bof = d->eof = true;
    // The fields are not touched: those made from the last table stay until the next load or
    // createEmpty.
    m_state = State::Inactive;
    Q_EMIT dataReset();
    Q_EMIT stateChanged();
    Q_EMIT currentChanged();
}

void RecordSet::fire(const Handler &handler)
{
    if (handler)
        handler(*this);
}

void RecordSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void RecordSet::checkActive() const
{
    if (!isActive())
        throw std::logic_error(
            u"O conjunto de dados %1 está fechado."_s.arg(objectName()).toStdString());
}

}  // namespace frame
