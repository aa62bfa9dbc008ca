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
}

namespace cfop {

// The three scopes of a rule's CFOP records: default, per NCM and per product.
enum class Level { Padrao, NCM, Produto };

struct LevelDesc
{
    Level level;
    const char *recordSet;   // "cdsPadraoCFOP"
    const char *aux;         // comparison copy: the level as last loaded or saved
    const char *dataSource;  // "dtsPadraoCFOP"
    const char *grid;        // "dbgPadraoCFOP"
    const char *page;        // the sub-page of pgcCFOP
    const char16_t *caption;
    const char16_t *scopeKey;     // null at the default level
    const char16_t *nameField;    // what dbtNome shows of the level's data source
    const char16_t *firstColumn;  // where a new record's cursor goes
    const char *loadMethod;       // (rule[, "T"])
    bool loadPassesAll;           // whether the load takes the literal "T" after the rule
    const char *saveMethod;
    const char *messageSaveMethod;
    const char *messageContext;  // of the message editor ("CP", "CN", "CR")
    bool cancelsNewRowOnExit;    // whether leaving the grid drops an unposted new row
    std::span<const char16_t *const> keyFields;  // tag 1
    std::span<const taxdetail::ColumnRow> columns;
};

std::span<const LevelDesc> levels();
const LevelDesc &levelDesc(Level level);
const LevelDesc *levelOfGrid(QStringView gridName);  // null when not a CFOP grid

// Declares the level's fields on `set` (a level's record set or its comparison copy).
void declareFields(frame::RecordSet &set, Level level);
QList<frame::GridColumn> gridColumns(Level level);

}  // namespace cfop
