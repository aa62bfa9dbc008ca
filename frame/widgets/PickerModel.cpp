/*
 * Turns a record set into a Qt table model for pickers. The constructor fixes which fields become
 * columns, and cell texts are produced on demand from the source rather than stored here. The
 * state the model changes is a set of marked row numbers, shown as check marks in column 0;
 * single, bulk and key-based marking all work on that set and announce changes with dataChanged so
 * that views repaint. Since a mark is only a row number, the source's rows must keep their places
 * while marks are in use.
 */
#include "frame/widgets/PickerModel.h"

#include <algorithm>

#include "frame/core/EditMask.h"
#include "frame/core/RecordSet.h"

#include <QDateTime>
#include <QLocale>

namespace frame {

// A null or invalid value gives blank text. The Brazilian locale groups thousands and keeps only
// the decimals needed, so 1234.5 becomes "1.234,5".
QString cellDisplayText(const Field &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (field.type()) {
        case FieldType::Double:
            return QLocale(QLocale::Portuguese, QLocale::Brazil)
                .toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        case FieldType::DateTime: {
            const QDateTime when = value.toDateTime();
            // A time of exactly midnight counts as no time: 5 March 2024 at 00:00 shows as
            // 05/03/2024, at 14:30 as 05/03/2024 14:30.
            return when.time() == QTime(0, 0) ? when.toString(QStringLiteral("dd/MM/yyyy"))
                                              : when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        }
        case FieldType::String:
            break;
    }
    const QString text = value.toString();
    if (field.editMask().isEmpty())
        return text;
    return EditMask(field.editMask()).format(text);
}

// Keeps a reference to the source and plain pointers to its fields, so both must outlive the
// model. The column choice is made once, here; later visibility changes do not alter it.
PickerModel::PickerModel(RecordSet &source, bool checkable, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_checkable(checkable)
{
    for (Field *field : source.fields()) {
        if (field->isVisible() && !field->isHidden())
            m_columns.append(field);
    }
    // A list read straight from a packet declares no fields: show what it carries.
    if (m_columns.isEmpty()) {
        for (Field *field : source.fields()) {
            if (field->isVisible())
                m_columns.append(field);
        }
    }
}

int PickerModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent reports zero rows.
    return parent.isValid() ? 0 : m_source.recordCount();
}

int PickerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString PickerModel::text(int row, int column) const
{
    // `column` counts shown columns, not fields: if field 0 is hidden, column 0 must read cell 1,
    // hence field->index().
    const Field *field = m_columns.at(column);
    const QVariant &cell = m_source.cellAt(row, field->index());
    // Through the field, so display conversions and formats show as in the grids.
    const RecordSet::RowReader reader(m_source, row);
    const QString shown = field->displayText();
    if (field->type() == FieldType::String && shown == cell.toString())
        return cellDisplayText(*field, cell);  // no conversion: the edit mask applies
    return shown;
}

QVariant PickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::CheckStateRole && m_checkable && index.column() == 0)
        return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool PickerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_checkable || role != Qt::CheckStateRole || index.column() != 0)
        return false;
    const bool on = value.toInt() == Qt::Checked;
    // toggle() only flips, so it must not run when the mark already has the wanted state; that
    // case still counts as success.
    if (on == isChecked(index.row()))
        return true;
    toggle(index.row());
    return true;
}

void PickerModel::toggle(int row)
{
    // remove() returns false for an unmarked row, so this one test flips the mark in either
    // direction.
    if (!m_checked.remove(row))
        m_checked.insert(row);
    const QModelIndex cell = index(row, 0);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
}

void PickerModel::setChecked(const QList<int> &rows, bool on)
{
    // An empty list must stop here, because the minimum and maximum below would be end iterators
    // that may not be dereferenced.
    if (!m_checkable || rows.isEmpty())
        return;
    for (int row : rows) {
        if (on)
            m_checked.insert(row);
        else
            m_checked.remove(row);
    }
    // The rows may come in any order. For {7, 2, 5} the notice covers rows 2 to 7, which also
    // repaints unchanged rows between them.
    const auto [first, last] = std::minmax_element(rows.cbegin(), rows.cend());
    Q_EMIT dataChanged(index(*first, 0), index(*last, 0), {Qt::CheckStateRole});
}

QVariant PickerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_columns.at(section)->displayLabel();
}

Qt::ItemFlags PickerModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkable && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// An unknown field gives an empty list, so checkKeys() then marks nothing and checkedKeys()
// returns nothing.
QStringList PickerModel::keys(const QString &keyField) const
{
    QStringList out;
    const Field *field = m_source.field(keyField);
    if (!field)
        return out;
    for (int row = 0; row < m_source.recordCount(); ++row)
        out.append(m_source.cellAt(row, field->index()).toString());
    return out;
}

// Only adds marks; existing ones stay. When several rows share a wanted key, each of them is
// marked.
void PickerModel::checkKeys(const QString &keyField, const QStringList &wanted)
{
    const QStringList all = keys(keyField);
    for (int row = 0; row < all.size(); ++row) {
        if (wanted.contains(all.at(row)) && !isChecked(row))
            toggle(row);
    }
}

QStringList PickerModel::checkedKeys(const QString &keyField) const
{
    // Walking the rows, not the unordered set of marks, returns the keys in list order whatever
    // order they were marked in.
    const QStringList all = keys(keyField);
    QStringList out;
    for (int row = 0; row < all.size(); ++row) {
        if (isChecked(row))
            out.append(all.at(row));
    }
    return out;
}

}  // namespace frame
