/*
 * Holds what the validators share: access to the current tax and level, the blank test, the
 * lookups and the way a failure ends. Failures travel as exceptions, with the field shown before
 * they leave the validator.
 */
#include "taxdetail/ReferenceValidators.h"

#include "frame/core/Abort.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/Query.h"
#include "frame/core/QueryError.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/widgets/DbGrid.h"

namespace taxdetail {

Side sideOfCode(QStringView code)
{
    return code == u"O" ? Side::Origin : Side::Destination;
}

Level levelOfCode(QStringView code)
{
    if (code == u"S")
        return Level::Padrao;
    if (code == u"X")
        return Level::NCM;
    return Level::Produto;
}

ReferenceValidators::ReferenceValidators(const Parts &parts) : m_parts(parts) {}

frame::RecordSet &ReferenceValidators::level(Level which) const
{
    // The enum's value is the index, so the order of levels in Parts must match that of Level;
    // at() throws on an index outside the array.
    return *m_parts.levels.at(static_cast<size_t>(which));
}

QString ReferenceValidators::taxText(QStringView fieldName) const
{
    const frame::RecordSet &tax = *m_parts.cdsImposto;
    // With no tax row the answer is empty, so a test such as taxText(...) == "S" is simply false.
    if (!tax.isActive() || tax.isEmpty())
        return QString();
    return tax.fieldByName(fieldName)->asString();
}

void ReferenceValidators::refuse(frame::Field &field, const QString &key) const
{
    // The field is shown first because fail does not return.
    showField(field);
    fail(key);
}

void ReferenceValidators::fail(const QString &key) const
{
    frame::MensErro(m_parts.messages->Msg(key), true);
    throw frame::SilentAbort();  // not reached: MensErro with abort throws
}

void ReferenceValidators::showField(const frame::Field &field) const
{
    for (frame::DbGrid *grid : m_parts.grids) {
        // The first grid on the field's record set wins and null entries are skipped; with no
        // match the focus stays put.
        if (grid && grid->recordSet() == field.recordSet()) {
            grid->focusField(field.fieldName());
            return;
        }
    }
}

bool ReferenceValidators::found(frame::RecordSet &set, const QStringList &fields,
                                const QVariantList &values, bool ignoringCase)
{
    // A closed set counts as not found, so callers refuse the code.
    return set.isActive() && set.locateValues(fields, values, ignoringCase);
}

bool ReferenceValidators::blank(const frame::Field &field)
{
    return field.isNull() || frame::EmptyString(field.asString());
}

frame::Query &ReferenceValidators::reopen(
    frame::Query *query, std::initializer_list<std::pair<QStringView, QString>> params)
{
    // Inside showingOnFailure this exception also brings the checked field into view.
    if (!query)
        throw frame::QueryError("A consulta de referência não foi preparada nesta tela.");
    query->close();
    for (const auto &[name, value] : params)
        query->paramByName(name).setValue(value);
    query->open();
    return *query;
}

}  // namespace taxdetail
