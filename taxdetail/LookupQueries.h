#pragma once

#include "frame/core/FieldTable.h"

#include <QStringView>

#include <span>

class QObject;

namespace frame {
class Query;
}

namespace taxdetail {

// One lookup query of the main screen as data: its name, the fields its rows declare (size,
// label, hidden) and its SQL text per database product. A null text is a product without a
// text of its own; the generic one then serves it, on InterBase with its parameters cast to
// text.
struct LookupQueryRow
{
    const char16_t *name;
    std::span<const frame::FieldRow> fields;
    const char16_t *sql = nullptr;
    const char16_t *sqlOracle = nullptr;
    const char16_t *sqlMssql = nullptr;
    const char16_t *sqlIb = nullptr;
    const char16_t *sqlSqlite = nullptr;
    const char16_t *sqlPostgresql = nullptr;
};

// Every lookup query of the main screen, qryPesqImposto included.
std::span<const LookupQueryRow> lookupQueries();

// A new query named `name` (case ignored) with its texts and declared fields, owned by
// `parent`; null for a name that is not in lookupQueries().
frame::Query *createLookupQuery(QStringView name, QObject *parent);

}  // namespace taxdetail
