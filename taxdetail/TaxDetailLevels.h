#pragma once

#include "frame/widgets/GridColumn.h"

#include <QList>
#include <QStringView>

#include <span>

namespace frame {
class RecordSet;
}

namespace taxdetail {

struct ColumnRow;

// The three scopes of a tax's detail records: default, per NCM and per product. They
// share one layout of fields and differ in what this descriptor says.
enum class Level { Padrao, NCM, Produto };

struct FieldMask
{
    const char16_t *field;
    const char16_t *mask;
};

struct LevelDesc
{
    Level level;
    const char *recordSet;   // "cdsImpostoPadrao"
    const char *aux;         // comparison copy: the level as last loaded or saved
    const char *dataSource;  // "dtsImpostoPadrao"
    const char *grid;        // "dbgImpostoPadrao"
    const char *page;        // the sub-page of pgcImposto
    const char16_t *caption;
    const char16_t *scopeKey;     // null at the default level
    const char *nameSource;       // the data source dbtNome shows while the page is visible
    const char16_t *nameField;    // ... and its field
    const char16_t *firstColumn;  // where a new record's cursor goes
    const char *loadMethod;       // (rule, tax[, "T"], origin)
    bool loadPassesAll;           // whether the load takes the literal "T" before the origin
    const char *saveMethod;
    const char *messageSaveMethod;
    const char *messageContext;                  // of the message editor ("IP", "IN", "IR")
    std::span<const char16_t *const> keyFields;  // tag 1
    std::span<const FieldMask> fixedMasks;       // edit masks that are not from DBPict
    std::span<const ColumnRow> columns;
};

std::span<const LevelDesc> levels();
const LevelDesc &levelDesc(Level level);
const LevelDesc *levelOfGrid(QStringView gridName);  // null when not a detail grid

// Declares the level's fields on `set` (a level's record set or its comparison copy).
void declareFields(frame::RecordSet &set, Level level);
// The level's grid columns, in order, with widths, read-only flags, pick lists and buttons.
QList<frame::GridColumn> gridColumns(Level level);

}  // namespace taxdetail
