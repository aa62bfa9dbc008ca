/*
 * Looks up the places on either side of an operation and then tests the record's scope flags
 * against them. The lookups depend on one another through the record: the state query reads the
 * country column, and the municipality query reads country and state. They should therefore run in
 * the order country, state, municipality, so that later ones see codes already checked and written
 * back. The flag test makes no query and compares the stored codes as text.
 */
#include "taxdetail/ReferenceValidators.h"

#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"

using namespace Qt::StringLiterals;

// The scope of a detail record: its country, state and municipality of origin and of
// destination, looked up in the suite's database, and the scope flags against them.

namespace taxdetail {

namespace {

// The columns of one side of a detail record.
struct SideColumns
{
    // Country and state are read from the record as query parameters; the two name columns are
    // written from the rows found.
    const char16_t *country;
    const char16_t *state;
    const char16_t *countryName;
    const char16_t *municipalityName;
};

constexpr SideColumns kOrigin{u"CDPAISORIG", u"SGESTAORIG", u"NMPAISORIG", u"NMMUNIORIG"};
constexpr SideColumns kDestination{u"CDPAISDEST", u"SGESTADEST", u"NMPAISDEST", u"NMMUNIDEST"};

const SideColumns &columnsOf(Side side)
{
    return side == Side::Origin ? kOrigin : kDestination;
}

QString text(const frame::RecordSet &set, const char16_t *fieldName)
{
    return set.fieldByName(fieldName)->asString();
}

}  // namespace

// Finds the country by its adjusted code and stores its name on the chosen side. The name is
// written after the lookup succeeds, so a refused code leaves the previous name in place.
void ReferenceValidators::vd_pais(bool mandatory, frame::Field &field, Level which, Side side)
{
    showingOnFailure(field, [&] {
        if (blank(field)) {
            if (mandatory)
                refuse(field, u"Pais_DINF"_s);
            return;
        }
        const QString code = frame::Ajusta(field.asString(), field.size());
        field.setValue(code);
        frame::Query &query =
            reopen(m_parts.qryPais, {{u"P_CDPAIS", code}, {u"P_TCDPAIS", QString()}});
        if (query.isEmpty())
            refuse(field, u"Pais_NCAD"_s);
        level(which)
            .fieldByName(columnsOf(side).countryName)
            ->setValue(query.fieldByName(u"NMPAIS")->value());
    });
}

void ReferenceValidators::vd_estado(bool mandatory, frame::Field &field, Level which, Side side)
{
    showingOnFailure(field, [&] {
        if (blank(field)) {
            if (mandatory)
                refuse(field, u"Estado_DINF"_s);
            return;
        }
        const QString code = frame::Ajusta(field.asString(), field.size());
        field.setValue(code);
        // The state is looked for in the side's country; with no country there is none.
        frame::Query &query =
            reopen(m_parts.qryEstado, {{u"P_CDPAIS", text(level(which), columnsOf(side).country)},
                                       {u"P_SGESTADO", code},
                                       {u"P_TSGESTADO", QString()}});
        // Unlike the country and municipality checks, this one has no name column to fill: a row
        // in the result is all it needs.
        if (query.isEmpty())
            refuse(field, u"Estado_NCAD"_s);
    });
}

void ReferenceValidators::vd_municipio(bool mandatory, frame::Field &field, Level which, Side side)
{
    showingOnFailure(field, [&] {
        if (blank(field)) {
            if (mandatory)
                refuse(field, u"Municipio_DINF"_s);
            return;
        }
        const QString code = frame::Ajusta(field.asString(), field.size());
        field.setValue(code);
        // Country and state come from the record's current edit values, so the same municipality
        // code can pass or fail depending on the side's other two columns.
        const frame::RecordSet &record = level(which);
        const SideColumns &columns = columnsOf(side);
        frame::Query &query =
            reopen(m_parts.qryMunicipio, {{u"P_CDPAIS", text(record, columns.country)},
                                          {u"P_SGESTADO", text(record, columns.state)},
                                          {u"P_CDMUNICIPIO", code},
                                          {u"P_TCDMUNICIPIO", QString()}});
        if (query.isEmpty())
            refuse(field, u"Municipio_NCAD"_s);
        level(which)
            .fieldByName(columns.municipalityName)
            ->setValue(query.fieldByName(u"NMMUNICIPIO")->value());
    });
}

// Compares origin with destination and refuses a flag that contradicts them. Nothing is changed in
// the record, and the first contradiction ends the action.
void ReferenceValidators::vd_AbrangenciaCST(Level which)
{
    frame::RecordSet &record = level(which);
    // Whichever rule fails, the origin country's column is the one shown.
    frame::Field &shown = *record.fieldByName(u"CDPAISORIG");
    const QString countryFrom = text(record, kOrigin.country);
    const QString countryTo = text(record, kDestination.country);
    const QString stateFrom = text(record, kOrigin.state);
    const QString stateTo = text(record, kDestination.state);
    // Two empty codes compare equal, so a pair left blank on both sides counts as the same place.
    const bool sameCountry = countryFrom == countryTo;
    const bool sameState = stateFrom == stateTo;

    const QString national = text(record, u"IDCSTINTERNA");
    if (national == u"N" && !sameCountry)
        refuse(shown, u"OPERACAO_NACIONAL"_s);
    if (national == u"I" && sameCountry)
        refuse(shown, u"OPERACAO_INTERNACIONAL"_s);

    const QString interstate = text(record, u"IDCSTINTEREST");
    // "E" needs both pairs alike: the same state text under two different countries is still
    // refused.
    if (interstate == u"E" && (!sameCountry || !sameState))
        refuse(shown, u"OPERACAO_ESTADUAL"_s);
    const bool noScope =
        countryFrom.isEmpty() && countryTo.isEmpty() && stateFrom.isEmpty() && stateTo.isEmpty();
    // With equal countries, "I" is refused for SP to SP and accepted for SP to RJ. All four codes
    // empty pass too, because noScope exempts them from the equality that blanks would give.
    if (interstate == u"I" && !noScope && sameCountry && sameState)
        refuse(shown, u"OPERACAO_INTERESTADUAL"_s);
}

}  // namespace taxdetail
