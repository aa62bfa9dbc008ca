#pragma once

#include "frame/core/Field.h"
#include "frame/wire/Packet.h"
#include "frame/wire/PacketTable.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace frame {

// One condition of a structured filter; a filter holds when all its conditions hold.
struct FilterCondition
{
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, IsNull, NotNull };
    QString field;
    Op op = Op::Equal;
    QVariant value;
    bool caseInsensitive = false;
};
using Filter = QList<FilterCondition>;

struct RowCondition;  // a condition resolved against a record set's fields

// The client record set: an in-memory table with a current row, states, events and a
// change log. Events are plain callbacks: a before-event that throws cancels its action
// and the exception goes on to the caller (the dispatcher shows or swallows it).
class RecordSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    using Handler = std::function<void(RecordSet &)>;
    struct Events
    {
        Handler onNewRecord, beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost,
            afterPost, beforeDelete, afterDelete, beforeScroll, afterScroll, beforeCancel,
            afterCancel, onCalcFields;
    };

    explicit RecordSet(const QString &name = QString(), QObject *parent = nullptr);
    ~RecordSet() override;

    // Layout. Declared fields stay across loads; a packet's undeclared fields are kept as
    // hidden fields for the delta.
    Field *addField(const QString &name, FieldType type, int size = 0);
    Field *addCalculatedField(const QString &name, FieldType type, int size = 0);
    Field *field(QStringView name) const;        // nullptr when absent (case-insensitive)
    Field *fieldByName(QStringView name) const;  // throws std::invalid_argument when absent
    const QList<Field *> &fields() const { return m_fields; }
    int fieldCount() const { return m_fields.size(); }

    // Data. A table is kept as it is (shared, by column); rows are stored by column first.
    void loadPacket(const DataPacket &packet);  // replaces everything, clears the change log
    void loadTable(TablePtr table);             // the same, for a packet read by column
    DataPacket data() const;                    // all rows, unfiltered, as they stand
    TablePtr dataTable() const;  // the same by column: shares the loaded columns when it can
    // Rows of the same list after the loaded ones (a list that arrives in pages): the fields
    // must be the loaded table's, the set in browse state and unfiltered (std::logic_error
    // otherwise). The current row and the change log stay; no event runs.
    void appendTable(const TablePtr &more);
    // A list still arriving in pages names here what reads the rest of it (PagedLoad);
    // whatever needs the whole list runs it first: locate, filter, last, insert, edit,
    // delete and the find action. A load, createEmpty or close forgets it.
    void setPendingRows(std::function<void()> readRest);
    bool hasPendingRows() const;
    void completeRows();  // the rest of the list, now; nothing when it is all here
    void createEmpty();   // open with the declared fields and no row
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isEmpty() const { return recordCount() == 0; }

    // Change log.
    int changeCountValue() const;
    DeltaPacket delta() const;
    void mergeChangeLog();
    void cancelUpdates();

    // Navigation over the visible (filtered) rows; recNo is 1-based, 0 when empty.
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    void setRecNo(int recNo);
    bool bof() const;
    bool eof() const;
    bool locateValue(QStringView fieldName, const QVariant &value, bool caseInsensitive = false);
    bool locateValues(const QStringList &fieldNames, const QVariantList &values,
                      bool caseInsensitive = false);

    // Editing.
    void append();  // insert state on a new row at the end
    void insert();  // insert state on a new row before the current one
    void edit();
    // The current row into edit, or a new row at the end of an empty list; nothing while
    // editing or inserting already.
    void editOrAppend();
    void post();
    void cancel();
    void remove();  // delete the current row
    State dsState() const { return m_state; }
    bool isModified() const;

    // Filter.
    void setFilter(const Filter &filter);
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    const Filter &filter() const { return m_filter; }

    // Events, and a scope that detaches them (restored on every exit path).
    Events &events() { return m_events; }
    class DetachedHandlers
    {
    public:
        explicit DetachedHandlers(RecordSet &set);
        ~DetachedHandlers();
        DetachedHandlers(const DetachedHandlers &) = delete;
        DetachedHandlers &operator=(const DetachedHandlers &) = delete;

    private:
        RecordSet &m_set;
        Events m_saved;
    };

    // Row access for views: the visible row at a 0-based position.
    QVariant cellAt(int visibleRow, int fieldIndex) const;
    int currentIndex() const;  // 0-based visible position, -1 when empty

    // For the life of the scope, field reads (value, displayText) come from the visible
    // row `visibleRow` instead of the current one, and no event runs: grids draw rows
    // that are not current through their fields' conversions this way. The current row
    // reads as usual (its edit buffer while editing).
    class RowReader
    {
    public:
        RowReader(const RecordSet &set, int visibleRow);
        ~RowReader();
        RowReader(const RowReader &) = delete;
        RowReader &operator=(const RowReader &) = delete;

    private:
        const RecordSet &m_set;
        int m_saved = -1;
        bool m_active = false;
    };
    // Whether field reads come from the current row: false while a RowReader reads another.
    bool readsCurrentRow() const;

    // Automation surface.
    Q_INVOKABLE int recordCount() const;
    Q_INVOKABLE QString state() const;
    Q_INVOKABLE int recNo() const;
    Q_INVOKABLE QVariant fieldValue(const QString &name) const;
    Q_INVOKABLE QString fieldText(const QString &name) const;
    Q_INVOKABLE void setFieldText(const QString &name, const QString &text);
    Q_INVOKABLE void firstRecord() { first(); }
    Q_INVOKABLE void nextRecord() { next(); }
    Q_INVOKABLE bool locate(const QString &name, const QVariant &value)
    {
        return locateValue(name, value);
    }
    Q_INVOKABLE int changeCount() const { return changeCountValue(); }

Q_SIGNALS:
    void stateChanged();
    void dataReset();                 // loaded, closed, filtered, or rows reordered
    void currentChanged();            // the current row moved
    void rowChanged(int visibleRow);  // values of one row changed
    // A row is about to appear or go at a visible position: models tell their views
    // before the rows change (nothing else is told, nor any field changed, until the
    // matching rowInserted or rowRemoved).
    void rowAboutToBeInserted(int visibleRow);
    void rowInserted(int visibleRow);
    void rowAboutToBeRemoved(int visibleRow);
    // Rows first ... last are about to be added at the end (appendTable), then were.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended(int first, int last);
    void rowRemoved(int visibleRow);
    void fieldChanged(frame::Field *field);  // a field of the current row was written
    void layoutChanged();                    // fields added, visibility changed

private:
    friend class Field;
    struct Impl;
    void fire(const Handler &handler);
    void setState(State state);
    void checkActive() const;
    void checkBrowseMode();
    QVariant currentCell(int fieldIndex) const;
    void writeCurrentCell(Field &field, QVariant value);
    void calculate(Row &row) const;
    void ensureCalculated(int storageIndex) const;
    int currentStorage() const;
    QVariant storedCell(int storageIndex, int fieldIndex) const;
    Row storedRow(int storageIndex) const;
    Row tableRow(int row) const;
    void checkDeclaredTypes(const QList<FieldDef> &packetFields) const;
    void prepareLayout(const QList<FieldDef> &packetFields, QList<int> &sourceOf);
    void removePacketFields();
    Field *createField(const FieldDef &def, bool calculated, bool declared);
    void resetAfterLoad();
    void rebuildVisible();
    void restorePosition(int storageIndex);
    void resetPositionAfterFilter();
    bool rowMatches(int storageIndex, std::vector<RowCondition> &conditions) const;
    bool cellsMatch(const Row &cells, std::vector<RowCondition> &conditions) const;
    int firstVisibleMatch(std::vector<RowCondition> &conditions) const;  // -1 for none
    QList<int> storedMatches(std::vector<RowCondition> &conditions) const;
    RowCondition condition(const Field &field, FilterCondition::Op op, const QVariant &value,
                           bool caseInsensitive) const;
    void scrollTo(int visibleRow, bool alwaysNotify);
    bool locateMatching(const QList<int> &fieldIndexes, const QVariantList &values,
                        bool caseInsensitive);
    void beginNewRow(int storageIndex);
    void eraseCurrentRow(bool logRemoval = false);
    void commitBuffer();
    Row projected(const Row &cells) const;
    void renameFields();
    bool keepsLoadedRows() const;

    std::unique_ptr<Impl> d;
    QList<Field *> m_fields;
    State m_state = State::Inactive;
    bool m_filtered = false;
    Filter m_filter;
    Events m_events;
};

}  // namespace frame
