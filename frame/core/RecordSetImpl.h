#pragma once

#include "frame/core/RecordSet.h"

#include <vector>

namespace frame {

// Private state of a RecordSet. Cells of a row follow the record set's field list
// (declared, calculated and hidden fields alike), so a field's index is its cell.
struct RecordSet::Impl
{
    struct Record
    {
        Row cells;
        Row base;           // as loaded or last merged; empty for a row inserted since
        quint64 order = 0;  // first-change sequence; 0 while unchanged
        bool inserted = false;
        bool pending = false;  // the row of an insert not yet posted
        bool calcDone = false;
    };
    struct Removed
    {
        Row base;
        quint64 order = 0;
        int position = 0;  // storage index it had, for cancelUpdates
    };

    struct Condition
    {
        int field = 0;
        FieldType type = FieldType::String;
        FilterCondition::Op op = FilterCondition::Op::Equal;
        QVariant value;
        bool impossible = false;  // the value has no form in the field's type
        bool caseInsensitive = false;
    };

    std::vector<Record> records;  // load order
    std::vector<Condition> conditions;
    QList<Removed> removed;  // deleted rows that existed at the last merge
    QList<int> visible;      // storage indices of visible rows, only while filtered
    QList<bool> declared;    // per field: added by the screen, kept across loads
    int current = -1;        // visible position
    bool bof = true;
    bool eof = true;
    Row buffer;  // values of the row in edit or insert
    bool modified = false;
    quint64 nextOrder = 1;
    Row *calcRow = nullptr;  // the row whose calculated fields are being filled
    bool hasCalculated = false;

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
