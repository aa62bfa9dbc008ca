/*
 * Opens the pick list behind a grid column and copies the chosen row into the level's record. The
 * table kLookups ties a column to its list, its texts and the fields to write; open() finds the
 * row, prepare() fills or filters the list, and frame::Pesquisar lets the user choose. The record
 * goes into editing only after a choice, so a cancelled list leaves it untouched. State,
 * municipality and benefit lists are narrowed by codes the record already holds, so what they
 * offer depends on what was filled in before. The message column bypasses the table and goes to an
 * editor callback.
 */
#include "taxdetail/DetailLookups.h"

#include "frame/core/Field.h"
#include "frame/core/Lookups.h"
#include "frame/core/Messages.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "taxdetail/DetailGridLevels.h"

#include <array>

namespace taxdetail {

using namespace Qt::StringLiterals;
using frame::RecordSet;

// Where a lookup's rows come from and how the list is prepared.
enum class LookupList {
    Product,
    Ncm,
    Cst,
    Country,
    // Origin and destination share one query but read different fields of the record for its
    // parameters. Country needs no such split, as it reads nothing from the record.
    OriginState,
    DestinationState,
    OriginMunicipality,
    DestinationMunicipality,
    Unit,
    LegalFramework,
    Cest,
    FiscalBenefit,
    TaxClassification,
};

// A field of the record written from a field of the chosen row.
struct LookupWrite
{
    // A null target marks an unused slot, which open() skips.
    const char16_t *target = nullptr;
    const char16_t *source = nullptr;
};

struct LookupRow
{
    const char16_t *column;
    // The levels at which the column has this lookup, one bit per level.
    LevelMask levels;
    LookupList list;
    const char16_t *title;  // catalogue keys
    const char16_t *empty;
    // Three slots are what the product needs (tree code, name and code); shorter lists leave the
    // rest null.
    std::array<LookupWrite, 3> writes;
};

namespace {

constexpr int kCstBusy = 1;
constexpr int kNcmBusy = 6;

using L = LookupList;

// A column missing here, or not listed for the level, has no lookup. Target and source names
// differ where one list serves two sides: CDPAISORIG and CDPAISDEST both take CDPAIS. The state
// rows write the code alone, having no name field to fill.
constexpr LookupRow kLookups[] = {
    {u"CDARVPROD",
     kProduct,
     L::Product,
     u"Produto",
     u"Produto_n_cad",
     {{{u"CDARVPROD", u"CDARVPROD"}, {u"NMPRODUTO", u"NMPRODUTO"}, {u"CDPRODUTO", u"CDPRODUTO"}}}},
    {u"CDCLASFISC",
     kNcm,
     L::Ncm,
     u"ClassFiscal",
     u"ClassFiscal_n_cad",
     {{{u"CDCLASFISC", u"CDCLASFISC"}, {u"DSCLASFISC", u"DSCLASFISC"}}}},
    {u"CDSITUTRIB",
     kAllLevels,
     L::Cst,
     u"CST",
     u"CST_n_cad",
     {{{u"CDSITUTRIB", u"CDSITUTRIB"}, {u"DSSITUTRIB", u"DSSITUTRIB"}}}},
    {u"CDPAISORIG",
     kAllLevels,
     L::Country,
     u"Pais",
     u"Pais_n_cad",
     {{{u"CDPAISORIG", u"CDPAIS"}, {u"NMPAISORIG", u"NMPAIS"}}}},
    {u"CDPAISDEST",
     kAllLevels,
     L::Country,
     u"Pais",
     u"Pais_n_cad",
     {{{u"CDPAISDEST", u"CDPAIS"}, {u"NMPAISDEST", u"NMPAIS"}}}},
    {u"SGESTAORIG",
     kAllLevels,
     L::OriginState,
     u"Estado",
     u"Estado_n_cad",
     {{{u"SGESTAORIG", u"SGESTADO"}}}},
    {u"SGESTADEST",
     kAllLevels,
     L::DestinationState,
     u"Estado",
     u"Estado_n_cad",
     {{{u"SGESTADEST", u"SGESTADO"}}}},
    {u"CDMUNIORIG",
     kAllLevels,
     L::OriginMunicipality,
     u"Municipio",
     u"Municipio_n_cad",
     {{{u"CDMUNIORIG", u"CDMUNICIPIO"}, {u"NMMUNIORIG", u"NMMUNICIPIO"}}}},
    {u"CDMUNIDEST",
     kAllLevels,
     L::DestinationMunicipality,
     u"Municipio",
     u"Municipio_n_cad",
     {{{u"CDMUNIDEST", u"CDMUNICIPIO"}, {u"NMMUNIDEST", u"NMMUNICIPIO"}}}},
    {u"SGUNIDEMB", kNcm, L::Unit, u"UNID", u"Un_n_cad", {{{u"SGUNIDEMB", u"SGUNIDADE"}}}},
    {u"CDENQLEGALIPI",
     kAllLevels,
     L::LegalFramework,
     u"EnqLegalIPI",
     u"EnqLegalIPI_Vazio",
     {{{u"CDENQLEGALIPI", u"CDENQLEGALIPI"}}}},
    {u"CDCEST",
     kAllLevels,
     L::Cest,
     u"CodEspSubTrib",
     u"CodEspSubTrib_Vazio",
     {{{u"CDCEST", u"CDCEST"}}}},
    {u"CDBENEFFISCAL",
     kAllLevels,
     L::FiscalBenefit,
     u"CODBENEFFISCAL",
     u"CODBENEFFISCAL_VAZIO",
     {{{u"CDBENEFFISCAL", u"CDAJUSTE"}}}},
    {u"CDCLASSTRIB",
     kAllLevels,
     L::TaxClassification,
     u"CodClassTrib",
     u"CodClassTrib_Vazio",
     {{{u"CDCLASSTRIB", u"CDCLASSTRIB"}}}},
};

const LookupRow *lookupOf(QStringView fieldName, Level level)
{
    // The level's number is the bit's position: level 1 gives 1u << 1 = 2, and a row counts when
    // its mask contains that bit.
    const LevelMask bit = 1u << int(level);
    for (const LookupRow &row : kLookups) {
        if ((row.levels & bit) && fieldName == QStringView(row.column))
            return &row;
    }
    return nullptr;
}

// A query run afresh with its "all rows" switch on: `params` name, value pairs.
RecordSet *reopen(frame::Query &query,
                  std::initializer_list<std::pair<QStringView, QString>> params)
{
    // Closed first, so that open() runs the query again with the new values instead of keeping the
    // former rows. The returned set still belongs to the query.
    query.close();
    for (const auto &[name, value] : params)
        query.paramByName(name).setValue(value);
    query.open();
    return &query.recordSet();
}

}  // namespace

// Without rules of its own the instance takes the tax detail grid's row for the level; here they
// supply only the message editor's context code.
DetailLookups::DetailLookups(Level level, const Parts &parts)
    : m_level(level), m_rules(parts.rules ? *parts.rules : gridLevelRules(level)), m_parts(parts)
{}

QString DetailLookups::text(QStringView fieldName) const
{
    // A field the set does not have reads as empty, so a query parameter built from it becomes
    // empty instead of the lookup failing.
    const frame::Field *field = m_parts.set->field(fieldName);
    return field ? field->asString() : QString();
}

// Queries are run again at each opening, the NCM list is loaded on demand, and some sets are
// handed over as they stand. The caller does not own the result.
frame::RecordSet *DetailLookups::prepare(const LookupRow &row)
{
    const Parts &p = m_parts;
    switch (row.list) {
        case L::Product:
            p.qryProduto->close();
            // Emptied with clear(), which reopen() cannot do, as it only sets values.
            p.qryProduto->paramByName(u"P_CDARVPROD").clear();
            p.qryProduto->paramByName(u"P_TCDARVPROD").setValue(u"T"_s);
            p.qryProduto->open();
            return &p.qryProduto->recordSet();
        case L::Ncm:
            // Loaded only while empty, so later openings reuse the rows; an answer without rows is
            // asked for again next time.
            if (p.cdsClasFisc->isEmpty())
                frame::ServerCall::loadInto(*p.net, *p.cdsClasFisc, u"getClassFisc"_s, {},
                                            kNcmBusy);
            return p.cdsClasFisc;
        case L::Cst: {
            // Reloaded at each opening, because the rows depend on the current tax. The NF-e code
            // goes first; a tax without one is looked up by its CDIMPOSTO.
            QString code = p.tax->fieldText(u"CDIMPOSTONFE"_s);
            if (code.isEmpty())
                code = p.tax->fieldText(u"CDIMPOSTO"_s);
            frame::ServerCall::loadInto(*p.net, *p.cdsPesqParamCST, u"getParamCST"_s,
                                        {frame::Value(code)}, kCstBusy);
            return p.cdsPesqParamCST;
        }
        case L::Country:
            return reopen(*p.qryPais, {{u"P_CDPAIS", QString()}, {u"P_TCDPAIS", u"T"_s}});
        case L::OriginState:
        case L::DestinationState: {
            const bool origin = row.list == L::OriginState;
            // The country comes from the same side as the state: a lookup on SGESTADEST passes
            // CDPAISDEST.
            return reopen(*p.qryEstado,
                          {{u"P_CDPAIS", text(origin ? u"CDPAISORIG" : u"CDPAISDEST")},
                           {u"P_SGESTADO", QString()},
                           {u"P_TSGESTADO", u"T"_s}});
        }
        case L::OriginMunicipality:
        case L::DestinationMunicipality: {
            const bool origin = row.list == L::OriginMunicipality;
            // Needs both country and state of its side; for CDMUNIORIG these are CDPAISORIG and
            // SGESTAORIG.
            return reopen(*p.qryMunicipio,
                          {{u"P_CDPAIS", text(origin ? u"CDPAISORIG" : u"CDPAISDEST")},
                           {u"P_SGESTADO", text(origin ? u"SGESTAORIG" : u"SGESTADEST")},
                           {u"P_CDMUNICIPIO", QString()},
                           {u"P_TCDMUNICIPIO", u"T"_s}});
        }
        case L::Unit:
            p.qryUnidEmb->close();
            p.qryUnidEmb->paramByName(u"P_UNIDADE").clear();
            p.qryUnidEmb->open();
            return &p.qryUnidEmb->recordSet();
        // Nothing is loaded here: the list shows what the set already holds, as for Cest and
        // TaxClassification below.
        case L::LegalFramework:
            return p.cdsEnqLegalIPI;
        case L::Cest:
            return p.cdsCodEspSubTrib;
        case L::FiscalBenefit: {
            // The benefits of the record's origin state; the filter stays for the next look.
            RecordSet &benefits = *p.cdsCodBenefFiscal;
            // Switched off first, so that a record without an origin state sees all benefits and
            // not those of the state looked up before.
            benefits.setFiltered(false);
            const QString state = text(u"SGESTAORIG");
            if (!state.isEmpty()) {
                benefits.setFilter({{.field = u"SGESTADO"_s, .value = state}});
                benefits.setFiltered(true);
            }
            return &benefits;
        }
        case L::TaxClassification:
            return p.cdsCodClassTrib;
    }
    return nullptr;
}

void DetailLookups::open(const QString &fieldName)
{
    if (fieldName == u"CDMENSAGEM") {
        if (m_parts.openMessageEditor)
            m_parts.openMessageEditor(QString::fromUtf16(m_rules.messageContext));
        return;
    }
    const LookupRow *row = lookupOf(fieldName, m_level);
    // A button or double click may come from any column; one without a lookup is ignored.
    if (!row)
        return;
    RecordSet *list = prepare(*row);
    const frame::Messages &msg = *m_parts.messages;
    // Title and empty-list text travel in one string, separated by "|".
    const QString caption =
        msg.Msg(QString::fromUtf16(row->title)) + u'|' + msg.Msg(QString::fromUtf16(row->empty));
    if (!list || !frame::Pesquisar(*list, caption, false, true))
        return;
    RecordSet &set = *m_parts.set;
    // An insertion must stay one, so edit() is called only when the record is in neither state.
    if (set.dsState() != RecordSet::State::Edit && set.dsState() != RecordSet::State::Insert)
        set.edit();
    for (const LookupWrite &write : row->writes) {
        // Read from the list's current row, which the choice has left in place; the value is
        // passed on as it is, not as text.
        if (write.target)
            set.fieldByName(write.target)->setValue(list->fieldByName(write.source)->value());
    }
}

}  // namespace taxdetail
