/*
 * Presents a record set as a table whose columns come from a list of GridColumn. Each column is
 * bound to a field by name, and the binding is renewed when the columns, the record set or its
 * layout change. Signals from the record set are turned into the matching model notifications, so
 * views follow inserts, removals and resets. Reads can address any row, while edit text and writes
 * are confined to the record set's current row, because fields write to the current record.
 */
#include "frame/widgets/DbGridModel.h"

#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"

namespace frame {

namespace {

DbGridModel::CreationHook &creationHook()
{
    // A static inside the function is built on first use, so the hook can be set at any point of
    // program start-up.
    static DbGridModel::CreationHook hook;
    return hook;
}

}  // namespace

DbGridModel::DbGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    // The hook sees a model that has not yet been given columns or a record set.
    if (creationHook())
        creationHook()(*this);
}

void DbGridModel::setCreationHook(CreationHook hook)
{
    // One hook serves the whole program, and models created earlier are not passed to it.
    creationHook() = std::move(hook);
}

void DbGridModel::setRecordSet(RecordSet *set)
{
    beginResetModel();
    // The old set's signals are cut before the switch; otherwise its row changes would be reported
    // as changes of the new one.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_set = set;
    bindFields();
    connectSet();
    endResetModel();
}

void DbGridModel::connectSet()
{
    if (!m_set)
        return;
    const auto reset = [this] {
        // The flag is up from the announcement of a row change until it is finished, here and in
        // the paired handlers below.
        m_changingRows = true;
        beginResetModel();
        bindFields();
        endResetModel();
        m_changingRows = false;
    };
    // Rows are announced before the record set changes them and finished after, so views,
    // proxies and selections always see a row count that matches what they were told.
    m_connections << connect(m_set, &QObject::destroyed, this,
                             [this] {
                                 beginResetModel();
                                 // The record set is already being destroyed, so the pointer must
                                 // be cleared before endResetModel makes views ask for rows again.
                                 m_set = nullptr;
                                 bindFields();
                                 endResetModel();
                             })
                  << connect(m_set, &RecordSet::dataReset, this, reset)
                  << connect(m_set, &RecordSet::layoutChanged, this, reset)
                  // Queued: a row is drawn (and an open editor refreshed) once the record
                  // set has finished the operation that changed it.
                  << connect(
                         m_set, &RecordSet::rowChanged, this,
                         [this](int row) {
                             // The signal arrives late, so the row may be gone by now: a change to
                             // row 9 followed by a removal that leaves 9 rows is dropped here.
                             if (row >= 0 && row < rowCount() && columnCount() > 0)
                                 Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
                         },
                         Qt::QueuedConnection)
                  << connect(m_set, &RecordSet::rowAboutToBeInserted, this,
                             [this](int row) {
                                 m_changingRows = true;
                                 beginInsertRows(QModelIndex(), row, row);
                             })
                  << connect(m_set, &RecordSet::rowInserted, this,
                             [this] {
                                 endInsertRows();
                                 m_changingRows = false;
                             })
                  << connect(m_set, &RecordSet::rowsAboutToBeAppended, this,
                             [this](int first, int last) {
                                 m_changingRows = true;
                                 // Both ends are inclusive: appending 3 rows to 10 announces 10 to
                                 // 12.
                                 beginInsertRows(QModelIndex(), first, last);
                             })
                  << connect(m_set, &RecordSet::rowsAppended, this,
                             [this] {
                                 endInsertRows();
                                 m_changingRows = false;
                             })
                  << connect(m_set, &RecordSet::rowAboutToBeRemoved, this,
                             [this](int row) {
                                 m_changingRows = true;
                                 beginRemoveRows(QModelIndex(), row, row);
                             })
                  << connect(m_set, &RecordSet::rowRemoved, this,
                             [this] {
                                 endRemoveRows();
                                 m_changingRows = false;
                             })
                  << connect(m_set, &RecordSet::stateChanged, this, [this] {
                         // Editability follows the state (key fields, read-only).
                         if (rowCount() > 0 && columnCount() > 0)
                             Q_EMIT dataChanged(index(0, 0),
                                                index(rowCount() - 1, columnCount() - 1),
                                                {Qt::DisplayRole});
                     });
}

void DbGridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    bindFields();
    endResetModel();
}

// Keeps one entry per column, in the same order, so that field(i) belongs to column i. Without a
// record set the entries are null, and readers must allow for that.
void DbGridModel::bindFields()
{
    m_fields.clear();
    for (const GridColumn &column : std::as_const(m_columns))
        m_fields.append(m_set ? m_set->field(column.fieldName) : nullptr);
}

// Rebinds without a model reset, so the view's current cell and open editor survive. The header is
// announced because titles can come from the fields' labels.
void DbGridModel::refreshColumns()
{
    bindFields();
    if (!m_columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

// Ignores case; the first matching column wins, and -1 means none.
int DbGridModel::columnOf(QStringView fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field *DbGridModel::field(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields.at(column).data() : nullptr;
}

QString DbGridModel::displayText(int row, int column) const
{
    const Field *f = field(column);
    if (!f || !m_set)
        return QString();
    // The field's getters take no row, so the reader must stay alive until all text of this row
    // has been read.
    RecordSet::RowReader reader(*m_set, row);
    const QString text = f->displayText();
    // A masked code shows with its mask's literals, as its editor does.
    if (f->type() != FieldType::String || f->editMask().isEmpty() || text.isEmpty() ||
        text != f->asString())
        return text;
    return maskFor(f->editMask()).format(text);
}

const EditMask &DbGridModel::maskFor(const QString &mask) const
{
    auto found = m_masks.constFind(mask);
    // Each mask is parsed once and kept, since painting asks for it cell by cell. The reference
    // points into the cache, so use it before asking for another mask, which may move the entries.
    if (found == m_masks.constEnd())
        found = m_masks.insert(mask, EditMask(mask));
    return *found;
}

QVariant DbGridModel::rawValue(int row, QStringView fieldName) const
{
    // Looked up in the record set and not in the columns, so a draw handler can also read fields
    // the grid does not show.
    const Field *f = m_set ? m_set->field(fieldName) : nullptr;
    return f ? m_set->cellAt(row, f->index()) : QVariant();
}

int DbGridModel::rowCount(const QModelIndex &parent) const
{
    // A closed record set shows no rows, and a valid parent has none because a table has no child
    // items.
    if (parent.isValid() || !m_set || !m_set->isActive())
        return 0;
    return m_set->recordCount();
}

int DbGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DbGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
        case Qt::DisplayRole:
            return displayText(index.row(), index.column());
        case Qt::EditRole: {
            const Field *f = field(index.column());
            // Editors open on the current row only.
            return f && m_set && index.row() == m_set->currentIndex() ? f->editText() : QString();
        }
        case Qt::TextAlignmentRole: {
            const Field *f = field(index.column());
            if (f && f->type() == FieldType::Double)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        default:
            return QVariant();
    }
}

QVariant DbGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QVariant();
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    const GridColumn &column = m_columns.at(section);
    // The title set on the column wins, then the field's label; a column with no field shows its
    // field name.
    if (!column.title.isEmpty())
        return column.title;
    const Field *f = field(section);
    return f ? f->displayLabel() : column.fieldName;
}

Qt::ItemFlags DbGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A column without a field is never editable. With no m_editable callback set, every bound
    // column is.
    if (field(index.column()) && (!m_editable || m_editable(index.column())))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DbGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Field *f = field(index.column());
    // The field writes to the current record, so accepting another row would change the wrong one.
    if (role != Qt::EditRole || !f || !m_set || index.row() != m_set->currentIndex())
        return false;
    const QString text = value.toString();
    // A writer, when set, replaces the direct write, and its result tells the view whether the
    // value was taken.
    if (m_writer)
        return m_writer(*f, text);
    f->setText(text);
    return true;
}

}  // namespace frame
