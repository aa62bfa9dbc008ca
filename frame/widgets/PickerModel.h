#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace frame {

class Field;
class RecordSet;

// A cell as the lookups show it: strings through the field's edit mask, numbers with the
// decimal comma, dates as dd/mm/yyyy.
QString cellDisplayText(const Field &field, const QVariant &value);

// Read-only table of a record set's visible fields for the pickers and the find dialog.
// Cells read through the fields (display conversions and formats); a string field without
// a conversion is shown through its edit mask.
// With `checkable` the first column carries a check mark per row.
class PickerModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    PickerModel(RecordSet &source, bool checkable, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QList<Field *> &columns() const { return m_columns; }
    QString text(int row, int column) const;
    void toggle(int row);
    bool isChecked(int row) const { return m_checked.contains(row); }
    // Marks or clears many rows at once, with one change notice for them all.
    void setChecked(const QList<int> &rows, bool on);
    int checkedCount() const { return int(m_checked.size()); }
    // Key values of a field, by row; checking by key ignores keys not in the list.
    QStringList keys(const QString &keyField) const;
    void checkKeys(const QString &keyField, const QStringList &keys);
    QStringList checkedKeys(const QString &keyField) const;

private:
    RecordSet &m_source;
    bool m_checkable;
    QList<Field *> m_columns;
    QSet<int> m_checked;
};

}  // namespace frame
