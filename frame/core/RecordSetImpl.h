#pragma once

#include "frame/core/RecordSet.h"

#include <memory>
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
        const std::vector<size_t> *hashes = nullptr;  // Equal on a data field
        size_t hash = 0;
    };

    // Hashes of one field over all stored rows, kept until the rows change, so repeated
    // locates and key filters compare integers instead of strings. Built on the second
    // lookup of a field over the same rows: a single lookup is cheaper as a plain scan.
    struct KeyColumn
    {
        int field = 0;
        bool folded = false;
        quint64 version = 0;       // rows the hashes describe
        quint64 askedVersion = 0;  // rows of the last lookup
        std::vector<size_t> hashes;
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
    quint64 version = 1;  // bumped by every change of the stored rows
    std::vector<std::unique_ptr<KeyColumn>> keyColumns;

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
