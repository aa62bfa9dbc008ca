/*
 * Saves the record list of a rule as its LevelSave describes. For each change in turn
 * saveLevelRecords checks identity and posted values, applies the change and lets dependent
 * records follow; after a flush it runs the checks that need the final state and deactivates the
 * rules touched. Refusals are thrown, so undoing the changes already applied is left to the
 * request's transaction.
 */
#include "server/methods/LevelSave.h"

#include "server/delta/DeltaLayout.h"
#include "server/errors/Errors.h"
#include "server/methods/RuleStatus.h"
#include "server/rpc/MethodContext.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace server {

namespace {

RowValues valuesOf(const DeltaLayout &layout, const frame::Row &row)
{
    return row.isEmpty() ? RowValues() : layout.values(row);
}

void checkIdentity(const LevelSave &save, const RowValues &before, const RowValues &after)
{
    for (const QString &field : save.identity) {
        if (fieldText(before, field) != fieldText(after, field))
            throw RuleError(save.identityRefusal);
    }
}

// One change applied on its own, so that the key assigned to an insert is known.
QString applyOne(MethodContext &ctx, const TableSpec &table, const frame::DeltaPacket &delta,
                 const frame::DeltaChange &change)
{
    frame::DeltaPacket one;
    one.fields = delta.fields;
    one.changes = {change};
    return applyDelta(ctx, table, one);
}

}  // namespace

QString fieldText(const RowValues &row, const QString &field)
{
    return row.value(field).toString().trimmed();
}

QString saveLevelRecords(MethodContext &ctx, const LevelSave &save, const frame::DeltaPacket &delta)
{
    // Built before the loop, so a delta that does not fit the table is refused before anything is
    // written.
    const DeltaLayout layout(ctx.method, *save.table, delta);  // refuses a misfit
    QList<RowValues> posted;
    QSet<QString> changedRules;
    QString key;
    for (const frame::DeltaChange &change : delta.changes) {
        const RowValues before = valuesOf(layout, change.oldRow);
        RowValues after = valuesOf(layout, change.newRow);
        const bool deleting = change.op == frame::ChangeOp::Delete;
        if (!deleting) {
            if (change.op == frame::ChangeOp::Update)
                checkIdentity(save, before, after);
            // Runs after the earlier changes of the delta were applied, so the order of changes
            // matters to a check that reads the table.
            if (save.checkPosted)
                save.checkPosted(ctx, before, after);
        }
        const QString saved = applyOne(ctx, *save.table, delta, change);
        // The posted row lacks the key assigned on insert; adding it lets followChange and
        // checkStored identify the record.
        if (change.op == frame::ChangeOp::Insert && !save.table->returnedKey.isEmpty())
            after.insert(save.table->returnedKey, saved);
        if (save.followChange)
            save.followChange(ctx, before, after);
        if (!deleting) {
            key = saved;
            posted.append(after);
        }
        // An update with identical rows does not count as a change, so it alone does not
        // deactivate the rule. A delete has only its old row to name the rule.
        if (change.op != frame::ChangeOp::Update || change.oldRow != change.newRow)
            changedRules.insert(fieldText(deleting ? before : after, u"CDREGRAFISC"_s));
    }
    // Follow-ups may have deferred statements, as followMessages does; they must be written before
    // the checks below read the tables.
    ctx.db.flush();
    // Against the records as the whole delta leaves them.
    if (save.checkStored) {
        for (const RowValues &row : posted)
            save.checkStored(ctx, row);
    }
    // The set holds a rule once however many of its records changed, so its check and deactivation
    // run once.
    for (const QString &rule : changedRules) {
        if (save.checkRule)
            save.checkRule(ctx, rule);
        deactivateChangedRule(ctx, rule);
    }
    return key;
}

}  // namespace server
