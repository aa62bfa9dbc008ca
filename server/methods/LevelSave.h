#pragma once

#include "frame/wire/Packet.h"
#include "server/delta/DeltaResolver.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace server {

struct MethodContext;

// How one record list of a rule (tax details, CFOP records, fiscal groups, rule messages) is
// saved: its table and the checks and follow-ups around each change. The record is read by
// field name (RowValues); a side a change lacks (the old row of an insert, the new row of a
// delete) is empty.
struct LevelSave
{
    const TableSpec *table = nullptr;
    // Fields an update may not change, and the refusal when it does.
    QStringList identity;
    QString identityRefusal;
    // Before an insert or update is applied: throws RuleError to refuse it.
    std::function<void(MethodContext &, const RowValues &before, const RowValues &after)>
        checkPosted;
    // After a change is applied: what hangs off the record (its messages) follows it.
    std::function<void(MethodContext &, const RowValues &before, const RowValues &after)>
        followChange;
    // After the whole delta is written, for each inserted or updated record.
    std::function<void(MethodContext &, const RowValues &row)> checkStored;
    // After the whole delta is written, for each rule whose records changed.
    std::function<void(MethodContext &, const QString &rule)> checkRule;
};

// Saves a delta all or nothing in the request's transaction, one change at a time in the
// delta's order: an update or delete of a record changed since it was loaded is a conflict;
// a refusal of any check keeps nothing; an active rule whose records change is stored
// inactive. Returns the table's returned key of the last record inserted or updated (empty
// when the delta only deletes).
QString saveLevelRecords(MethodContext &ctx, const LevelSave &save,
                         const frame::DeltaPacket &delta);

// A field of a record, trimmed.
QString fieldText(const RowValues &row, const QString &field);

}  // namespace server
