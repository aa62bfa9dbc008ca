#pragma once

#include "frame/core/DataSource.h"
#include "frame/core/EditMask.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/GridColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

#include <functional>

namespace frame {

class Field;
class RecordSet;

// The one table model of the grids: rows are the visible rows of a record set, columns
// the grid's declared columns. Cells are read on demand (only what the view paints);
// display goes through Field::displayText and writes through Field::setText, so the
// fields' conversions apply. A load resets the model; an edit updates one row.
class DbGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DbGridModel(QObject *parent = nullptr);

    // Runs on every grid model made from now on (nullptr: none). Test builds watch each
    // model's contract with views through it.
    using CreationHook = std::function<void(DbGridModel &)>;
    static void setCreationHook(CreationHook hook);

    void setRecordSet(RecordSet *set);
    RecordSet *recordSet() const { return m_set; }

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    GridColumn &columnAt(int column) { return m_columns[column]; }
    int columnOf(QStringView fieldName) const;
    Field *field(int column) const;

    // Which cells may open an editor (the grid's rules); nullptr: all that are writable.
    void setEditableTest(std::function<bool(int column)> test) { m_editable = std::move(test); }
    // Writes of the editor run through this, so the grid can run them guarded.
    using Writer = std::function<bool(Field &field, const QString &text)>;
    void setWriter(Writer writer) { m_writer = std::move(writer); }

    QString displayText(int row, int column) const;
    QVariant rawValue(int row, QStringView fieldName) const;
    void refreshColumns();  // titles and field bindings after a layout change
    // True while rows are being added or removed: the view then moves its current index
    // by itself, which is no user's move.
    bool isChangingRows() const { return m_changingRows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    void bindFields();
    void connectSet();
    const EditMask &maskFor(const QString &mask) const;

    QPointer<RecordSet> m_set;
    QList<GridColumn> m_columns;
    QList<QPointer<Field>> m_fields;  // per column, nullptr when the field is absent
    QList<QMetaObject::Connection> m_connections;
    std::function<bool(int)> m_editable;
    Writer m_writer;
    bool m_changingRows = false;
    mutable QHash<QString, EditMask> m_masks;
};

}  // namespace frame
