#pragma once

#include "frame/core/RecordSet.h"
#include "frame/wire/PacketTable.h"

#include <functional>
#include <memory>
#include <vector>

namespace frame {

// A filter or locate condition resolved against the fields. On a coded table column it
// is decided once per distinct value the scan meets, not once per row.
struct RowCondition
{
    int field = 0;
    FieldType type = FieldType::String;
    FilterCondition::Op op = FilterCondition::Op::Equal;
    QVariant value;
    bool impossible = false;  // the value has no form in the field's type
    bool caseInsensitive = false;
    bool calculated = false;
    int column = -1;  // table column of the field, -1 when none
    const TableColumn *tableColumn = nullptr;
    std::vector<qint8> verdicts;  // per code: -1 not yet decided, else 0 or 1
    quint32 textHash = 0;         // of the value, against a text column's own hashes
    quint32 inlineValue = 0;      // the value as a short text's own code, 0 when it has none
    bool exactText = false;       // equality of exact texts: codes and hashes settle it
};

// Private state of a RecordSet. Loaded rows stay in the loaded table, by column; a row
// gets cells of its own (every field's, in field order, so a field's index is its cell)
// only once it is written, restored or calculated, or when it was inserted.
struct RecordSet::Impl
{
    // Small, so that a scan over many rows reads few cache lines: what a row holds of its
    // own lives behind one pointer.
    struct Record
    {
        struct Own
        {
            Row cells;   // every field's cell; empty: the row reads from the table
            Row merged;  // the row as last merged, when that is not the table's row
        };
        std::unique_ptr<Own> own;
        quint64 order = 0;  // first-change sequence; 0 while unchanged
        int tableRow = -1;  // -1 for a row inserted since the load
        bool inserted = false;
        bool pending = false;  // the row of an insert not yet posted
        bool calcDone = false;

        bool hasCells() const { return own && !own->cells.isEmpty(); }
        const Row &cells() const { return own ? own->cells : noRow(); }
        const Row &merged() const { return own ? own->merged : noRow(); }
        Own &mine()
        {
            if (!own)
                own = std::make_unique<Own>();
            return *own;
        }
        static const Row &noRow()
        {
            static const Row none;
            return none;
        }
    };
    struct Removed
    {
        Record record;  // as it stood when deleted
        quint64 order = 0;
        int position = 0;  // storage index it had, for cancelUpdates
    };

    std::vector<Record> records;  // load order
    TablePtr table;               // what the loaded rows read from
    QList<int> columnOf;          // per field: its table column, -1 when none
    std::vector<RowCondition> conditions;
    std::vector<Removed> removed;  // deleted rows that existed at the last merge
    QList<int> visible;            // storage indices of visible rows, only while filtered
    QList<bool> declared;          // per field: added by the screen, kept across loads
    int current = -1;              // visible position
    bool bof = true;
    bool eof = true;
    Row buffer;  // values of the row in edit or insert
    bool modified = false;
    quint64 nextOrder = 1;
    Row *calcRow = nullptr;  // the row whose calculated fields are being filled
    int readRow = -1;        // storage index a RowReader reads from, -1 for none
    bool hasCalculated = false;
    std::function<void()> readRest;  // the rows still to come of a paged list

    int storageAt(int visibleRow, bool filtered) const
    {
        return filtered ? visible.at(visibleRow) : visibleRow;
    }
    int visibleCount(bool filtered) const
    {
        return filtered ? int(visible.size()) : int(records.size());
    }
};

}  // namespace frame
