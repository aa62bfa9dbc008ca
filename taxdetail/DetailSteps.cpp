#include "taxdetail/DetailChecks.h"

#include "frame/core/RecordSet.h"
#include "taxdetail/FieldConversions.h"
#include "taxdetail/RateDifferential.h"

// The steps of the chain that read and write the record alone: the keys, the derived scope
// flags, the CEST's points, the rate differential, the ST codes and the empty-field list.

namespace taxdetail {

using namespace Qt::StringLiterals;

namespace {

const QString kSpecific = u"E"_s;
const QString kAny = u"T"_s;

// Of two filled values: `different` when they differ, else `equal`; "T" when one is empty.
QString pairFlag(const QString &a, const QString &b, const QString &different, const QString &equal)
{
    if (a.isEmpty() || b.isEmpty())
        return kAny;
    return a != b ? different : equal;
}

}  // namespace

void DetailChecks::copyKeys()
{
    for (const char16_t *name : {u"CDREGRAFISC", u"CDIMPOSTO"})
        field(name).setValue(taxText(name));
}

void DetailChecks::deriveScopeFlags(bool stateFlagNeedsBothStates)
{
    // A side typed as specific but without a country covers every place: the type's change
    // rule then empties the side's other fields.
    const struct
    {
        const char16_t *type, *country;
    } sides[] = {{u"IDTIPOORIGFISC", u"CDPAISORIG"}, {u"IDTIPODESTFISC", u"CDPAISDEST"}};
    for (const auto &side : sides) {
        if (text(side.type) == kSpecific && text(side.country).isEmpty())
            field(side.type).setValue(kAny);
    }
    const QString stateFrom = text(u"SGESTAORIG");
    const QString stateTo = text(u"SGESTADEST");
    const QString stateFlag = pairFlag(stateFrom, stateTo, u"I"_s, u"E"_s);
    if (stateFlag != kAny || !stateFlagNeedsBothStates)
        field(u"IDCSTINTEREST").setValue(stateFlag);
    // A side with a country is specific, whatever was chosen; its fields stay as they are.
    for (const auto &side : sides) {
        if (text(side.country).isEmpty())
            continue;
        frame::Field &type = field(side.type);
        const frame::Field::DetachedChange keepSide(type);
        type.setValue(kSpecific);
    }
    field(u"IDCSTINTERNA")
        .setValue(pairFlag(text(u"CDPAISORIG"), text(u"CDPAISDEST"), u"I"_s, u"N"_s));
}

void DetailChecks::formatCest()
{
    frame::Field &cest = field(u"CDCEST");
    if (!cest.asString().isEmpty())
        cest.setValue(cestText(cest.asString(), false));
}

void DetailChecks::checkRateDifferential()
{
    if (clearsRateDifferentialWithinState(*m_parts.set, u"IDCSTINTEREST"))
        refuse(QString(), u"Dif_Aliq_Interestadual"_s);
}

void DetailChecks::checkStCodes()
{
    if (taxText(u"CDIMPOSTONFE") != u"05")
        return;
    if (text(u"CDCOMPST").isEmpty())
        refuse(u"CDCOMPST"_s, u"Comp_St"_s);
    if (text(u"CDRESTST").isEmpty())
        refuse(u"CDRESTST"_s, u"Rest_St"_s);
}

QString DetailChecks::emptyFieldList(const frame::RecordSet &set)
{
    QString list;
    for (const frame::Field *f : set.fields()) {
        if (f->isNull() || f->editText().isEmpty())
            list += f->fieldName() + u'|';
    }
    return list;
}

}  // namespace taxdetail
