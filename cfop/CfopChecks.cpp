/*
 * Validates a CFOP record at two moments: before it is posted, when the steps of the level's
 * descriptor run in order with their keys required, and when the user leaves a grid column, when
 * just that column's check runs, not required. Both paths meet in run(), which maps a step to its
 * validator, and both hold m_running so that focus moves made by a check start no other. A refusal
 * throws, so the steps after it do not run and the record is not posted.
 */
#include "cfop/CfopChecks.h"

#include "cfop/CfopScopes.h"

#include "frame/core/Abort.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "taxdetail/LevelDesc.h"
#include "taxdetail/RateDifferential.h"
#include "taxdetail/ReferenceValidators.h"

#include <QScopedValueRollback>

namespace cfop {

using namespace Qt::StringLiterals;
using frame::RecordSet;
using taxdetail::CfopStep;

namespace {

// What leaving a column checks, the same at every level: a field the level lacks never
// names the grid's column.
struct CfopColumnExit
{
    // Compared without regard to letter case, so the grid may spell the column name either way.
    const char16_t *field;
    CfopStep check;
};

constexpr CfopColumnExit kColumnExits[] = {
    {u"CDFISCOPER", CfopStep::Cfop},
    {u"CDMODDOCFISC", CfopStep::DocumentModel},
    {u"CDCLASFISC", CfopStep::NcmKey},
    {u"CDARVPROD", CfopStep::ProductKey},
};

// The key checks look at the record set's state themselves.
bool checksItsOwnState(CfopStep step)
{
    return step == CfopStep::NcmKey || step == CfopStep::ProductKey;
}

// The field that takes the focus when the scope of a new record is taken, or when the
// differential is refused within a state.
constexpr const char16_t *kScope = u"IDCFOPINTEREST";

}  // namespace

// The two hooks capture this object and m_desc is a reference, so the object must not move or die
// while the record set or grid can still fire, and the descriptor must outlive it.
CfopChecks::CfopChecks(const taxdetail::LevelDesc &desc, const Parts &parts)
    : m_desc(desc), m_parts(parts)
{
    m_parts.set->events().beforePost = [this](RecordSet &) { beforePost(); };
    m_parts.grid->OnColExit = [this] { columnExit(); };
}

void CfopChecks::beforePost()
{
    // The guard restores the flag even when a step throws; left set, it would silence every later
    // column exit.
    const QScopedValueRollback guard(m_running, true);
    for (const CfopStep step : m_desc.cfopBeforePost)
        run(step, true);
}

void CfopChecks::columnExit()
{
    columnExit(m_parts.grid->selectedField());
}

void CfopChecks::columnExit(QStringView fieldName)
{
    // A field missing at this level stops here, before a validator asks the record set for it by
    // name.
    if (m_running || !m_parts.set->field(fieldName))
        return;
    for (const CfopColumnExit &exit : kColumnExits) {
        if (fieldName.compare(exit.field, Qt::CaseInsensitive) != 0)
            continue;
        if (!checksItsOwnState(exit.check) && !editing())
            return;
        const QScopedValueRollback guard(m_running, true);
        return run(exit.check, false);
    }
}

void CfopChecks::run(CfopStep step, bool required)
{
    switch (step) {
        case CfopStep::NcmKey:
            return vd_NCM_CFOP(required);
        case CfopStep::ProductKey:
            return vd_Produto_cfop(required);
        case CfopStep::Cfop:
            return vd_CFOP(required);
        case CfopStep::DocumentModel:
            return vd_DocFiscal();
        case CfopStep::Interstate:
            return checkInterstate();
        case CfopStep::DefaultDuplicate:
            // The default level has no key field, so a new record is compared by scope alone. A
            // change to an existing record skips this comparison.
            if (inserting())
                vd_cfop_jcad();
            return;
        case CfopStep::RuleKey:
            // The code is copied from the current rule at each post, over whatever the record
            // held.
            m_parts.set->fieldByName(u"CDREGRAFISC")
                ->setValue(m_parts.rule->fieldByName(u"CDREGRAFISC")->value());
            return;
    }
}

void CfopChecks::vd_CFOP(bool required)
{
    m_parts.validators->vd_CFOP(required, *m_parts.set->fieldByName(u"CDFISCOPER"));
}

void CfopChecks::vd_DocFiscal()
{
    m_parts.validators->vd_DocFiscal(*m_parts.set->fieldByName(u"CDMODDOCFISC"),
                                     *m_parts.set->fieldByName(u"DSMODDOCFISC"));
}

void CfopChecks::vd_NCM_CFOP(bool required)
{
    if (!inserting())
        return;
    taxdetail::focusingOnFailure(m_parts.grid, u"CDCLASFISC"_s, [&] {
        // On column exit required is false, so the NCM is looked up but the scope comparison waits
        // for the post, when the user has had the chance to set the scope.
        if (taxdetail::lookUpNcm(m_parts.ncm, *m_parts.set, required) && required)
            checkScopeTaken(u"CDCLASFISC", u"NCM_JCAD"_s);
    });
}

void CfopChecks::vd_Produto_cfop(bool required)
{
    if (!inserting())
        return;
    taxdetail::focusingOnFailure(m_parts.grid, u"CDARVPROD"_s, [&] {
        // As with the NCM, the scope is compared only after a successful lookup and only on the
        // post.
        if (taxdetail::lookUpProduct(*m_parts.productQuery, *m_parts.messages, *m_parts.set,
                                     required) &&
            required)
            checkScopeTaken(u"CDARVPROD", u"Produto_JCAD"_s);
    });
}

void CfopChecks::vd_cfop_jcad()
{
    checkScopeTaken({}, u"Registro_JCAD"_s);
}

void CfopChecks::checkInterstate()
{
    if (taxdetail::clearsRateDifferentialWithinState(*m_parts.set, kScope))
        refuse(kScope, u"Dif_Aliq_Interestadual"_s);
}

void CfopChecks::checkScopeTaken(QStringView keyField, const QString &messageKey)
{
    const QString key =
        keyField.isEmpty() ? QString() : m_parts.set->fieldByName(keyField)->asString();
    // The scope is read as it stands at the post. At the default level, a new "I" is refused if
    // the copy holds an "I" or a "T", but not if it holds only "E" records.
    const QString scope = m_parts.set->fieldByName(kScope)->asString();
    if (scopeTaken(*m_parts.aux, keyField, key, scope))
        refuse(keyField.isEmpty() ? QStringView(kScope) : keyField, messageKey);
}

void CfopChecks::refuse(QStringView fieldName, const QString &messageKey) const
{
    // The focus has to move first, because the message call leaves by exception.
    m_parts.grid->focusField(fieldName);
    frame::MensErro(m_parts.messages->Msg(messageKey), true);
    throw frame::SilentAbort();  // not reached: MensErro with abort throws
}

bool CfopChecks::editing() const
{
    return m_parts.set->isEditing();
}

bool CfopChecks::inserting() const
{
    return m_parts.set->dsState() == RecordSet::State::Insert;
}

}  // namespace cfop
