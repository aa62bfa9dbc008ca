/*
 * Runs a level's checks at two moments: the whole chain before a record is posted, and a single
 * check when a grid column is left. Both start from handlers the constructor installs, and the
 * level's description supplies the steps and their order. A check refuses by throwing, which ends
 * the chain and leaves the later steps unrun. m_running marks a run in progress, so a column exit
 * fired by a check does not start another.
 */
#include "taxdetail/DetailChecks.h"

#include "taxdetail/ColumnExits.h"
#include "taxdetail/LevelDesc.h"

#include "frame/core/Abort.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"

#include <QScopedValueRollback>

namespace taxdetail {

using frame::RecordSet;

DetailChecks::DetailChecks(const LevelDesc &desc, const Parts &parts) : m_desc(desc), m_parts(parts)
{
    // Both handlers capture this, so the object must stay in place for as long as the record set
    // and the grid can fire them.
    m_parts.set->events().beforePost = [this](RecordSet &) { beforePost(); };
    m_parts.grid->OnColExit = [this] { columnExit(); };
}

void DetailChecks::beforePost()
{
    // The guard restores the flag even when a step throws; otherwise one refusal would switch off
    // the column checks for good.
    const QScopedValueRollback guard(m_running, true);
    for (const ChainStep step : m_desc.beforePost)
        run(step);
}

void DetailChecks::vd_imposto_geral()
{
    for (const GeneralCheck check : m_desc.generalChecks)
        run(check);
}

void DetailChecks::columnExit()
{
    if (m_running)
        return;
    // The same column can have a check at one level and none at another, so the level is part of
    // the lookup.
    const ColumnExit *exit = columnExitOf(m_parts.grid->selectedField(), m_desc.level);
    // The level's key checks the record set's state itself.
    if (!exit || (exit->check != ColumnCheck::LevelKey && !editing()))
        return;
    const QScopedValueRollback guard(m_running, true);
    run(*exit);
}

void DetailChecks::run(ChainStep step)
{
    switch (step) {
        case ChainStep::CopyKeys:
            return copyKeys();
        case ChainStep::ScopeFlags:
            return deriveScopeFlags(false);
        case ChainStep::ScopeFlagsKeepingStateFlag:
            return deriveScopeFlags(true);
        case ChainStep::CestFormat:
            return formatCest();
        case ChainStep::RateDifferential:
            return checkRateDifferential();
        case ChainStep::General:
            return vd_imposto_geral();
        case ChainStep::StCodes:
            return checkStCodes();
        case ChainStep::EmptyFieldList:
            // Refuses nothing: it only records the names, and does so from the field values as the
            // earlier steps left them.
            m_emptyFields = emptyFieldList(*m_parts.set);
            return;
        // Steps not named above go to runReference(), so a new ChainStep needs a case here or
        // handling there.
        default:
            return runReference(step);
    }
}

void DetailChecks::run(GeneralCheck check)
{
    switch (check) {
        case GeneralCheck::RateGiven:
            return checkRateGiven();
        case GeneralCheck::RateRange:
            return checkRateRange();
        case GeneralCheck::ServerRate:
            return checkRateOnServer();
        case GeneralCheck::CstParameters:
            return checkCstParameters();
        case GeneralCheck::ScopeConsistency:
            return checkScopeConsistency();
        case GeneralCheck::OverlapScan:
            return scanOverlap();
    }
}

void DetailChecks::focus(const QString &fieldName) const
{
    if (fieldName.isEmpty())
        return;
    m_parts.grid->focusField(fieldName);
}

void DetailChecks::refuse(const QString &fieldName, const QString &key) const
{
    // The focus moves first, because MensErro throws and nothing after it would run.
    focus(fieldName);
    frame::MensErro(m_parts.messages->Msg(key), true);
    throw frame::SilentAbort();  // not reached: MensErro with abort throws
}

bool DetailChecks::editing() const
{
    return m_parts.set->isEditing();
}

frame::Field &DetailChecks::field(QStringView fieldName) const
{
    return *m_parts.set->fieldByName(fieldName);
}

QString DetailChecks::text(QStringView fieldName) const
{
    return field(fieldName).asString();
}

QString DetailChecks::taxText(QStringView fieldName) const
{
    const RecordSet &tax = *m_parts.tax;
    // With no current tax row the text is empty, so callers need not test for one.
    if (!tax.isActive() || tax.isEmpty())
        return QString();
    return tax.fieldByName(fieldName)->asString();
}

bool DetailChecks::columnVisible(QStringView fieldName) const
{
    // A column the grid lacks counts as hidden.
    const frame::GridColumn *column = m_parts.grid->column(fieldName);
    return column && column->visible;
}

}  // namespace taxdetail
