/*
 * Decides which columns of a detail grid are shown for the current tax. The conditions sit in one
 * table, where each entry ties a group of columns to a test on the tax row and to the levels it
 * applies to. visibilidade_campos walks the table once for the given grid, so it has to be called
 * again when the tax or its flags change.
 */
#include "rules/TaxColumnVisibility.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"

#include <initializer_list>

namespace rules {

namespace {

// The current tax row, read by field name.
struct TaxFlags
{
    const frame::RecordSet &taxes;

    QString operator[](const char16_t *field) const
    {
        // A field the record set lacks reads as an empty text, so its flag counts as not used and
        // its columns are hidden instead of the lookup failing.
        const frame::Field *f = taxes.field(QStringView(field));
        return f ? f->value().toString() : QString();
    }
    bool uses(const char16_t *flag) const { return (*this)[flag] == u"S"; }
    bool nfe(const char16_t *code) const { return (*this)[u"CDIMPOSTONFE"] == code; }
};

struct VisibilityRule
{
    std::initializer_list<const char16_t *> columns;
    bool (*shown)(const TaxFlags &);
    taxdetail::LevelMask levels = taxdetail::kAllLevels;  // the grids it applies to
};

// Columns not named here keep their visibility. The two municipality groups test the same field,
// IDUTMUNIORIG, against "D" and "O", so at most one of them is shown for a tax.
const VisibilityRule kRules[] = {
    {{u"IDMODBCNFE", u"IDMODBCSTNFE", u"IDMOTIDESSTNFE", u"IDDIFEALIQ", u"IDDIFALIQCUSPR"},
     [](const TaxFlags &t) { return t.nfe(u"00"); }},
    {{u"VRPERREDBC"}, [](const TaxFlags &t) { return t.uses(u"IDUTREDUBC"); }},
    {{u"VR1PERREDBC"}, [](const TaxFlags &t) { return t.uses(u"ID1UTREDUBC"); }},
    {{u"VRPARDEDUZ"}, [](const TaxFlags &t) { return t.uses(u"IDUTPARCDED"); }},
    {{u"VRINIFAIXA", u"VRFIMFAIXA"}, [](const TaxFlags &t) { return t.uses(u"IDUTFAIXVLR"); }},
    {{u"IDTIPODESTFISC", u"CDPAISDEST", u"NMPAISDEST", u"SGESTADEST"},
     [](const TaxFlags &t) { return t.uses(u"IDUTUFDEST"); }},
    {{u"CDMUNIDEST", u"NMMUNIDEST"},
     [](const TaxFlags &t) { return t.uses(u"IDUTUFDEST") && t[u"IDUTMUNIORIG"] == u"D"; }},
    {{u"IDTIPOORIGFISC", u"CDPAISORIG", u"NMPAISORIG", u"SGESTAORIG"},
     [](const TaxFlags &t) { return t.uses(u"IDUTUFORIG"); }},
    {{u"CDMUNIORIG", u"NMMUNIORIG"},
     [](const TaxFlags &t) { return t.uses(u"IDUTUFORIG") && t[u"IDUTMUNIORIG"] == u"O"; }},
    {{u"VRPBCSUBTRIB", u"IDTRATIMPST", u"IDPMCBASECA"},
     [](const TaxFlags &t) { return t.uses(u"SUB"); }},
    {{u"VRALIQICMSCBSP", u"IDCONSMVAPMC", u"IDCONSCOMPBCPMC", u"IDCONSDIFALIQ"},
     [](const TaxFlags &t) { return t.nfe(u"80"); }},
    {{u"VRRANGINI", u"VRRANGFIM", u"SGUNIDEMB"},
     [](const TaxFlags &t) { return t.uses(u"IDUTRANGEMB"); },
     taxdetail::kNcm},
    {{u"CDENQLEGALIPI"}, [](const TaxFlags &t) { return t.nfe(u"10"); }},
    {{u"CDFISCOPER"}, [](const TaxFlags &t) { return t.uses(u"IDUTCFOPREGFISC"); }},
    {{u"CDCLASSTRIB"},
     [](const TaxFlags &t) {
         // Code "12" is enough by itself, while "11" also needs IDORGARRECAD to be "E": "11" with
         // any other value hides the column.
         return t.nfe(u"12") || (t.nfe(u"11") && t[u"IDORGARRECAD"] == u"E");
     }},
};

}  // namespace

void visibilidade_campos(const frame::RecordSet &taxes, frame::DbGrid &grid, taxdetail::Level level)
{
    const TaxFlags tax{taxes};
    for (const VisibilityRule &rule : kRules) {
        // Each level is one bit of the mask: a level numbered 2 is tested with 1u << 2, which is
        // 4. An entry for other levels is skipped, so it neither shows nor hides its columns here.
        if ((rule.levels & (1u << int(level))) == 0)
            continue;
        const bool shown = rule.shown(tax);
        for (const char16_t *column : rule.columns)
            grid.setColumnVisible(QStringView(column), shown);
    }
    // The validations read the field to know whether the legal framework is in use.
    if (frame::RecordSet *details = grid.recordSet()) {
        // Uses the same test as the CDENQLEGALIPI entry of the table; the two must change
        // together.
        if (frame::Field *field = details->field(u"CDENQLEGALIPI"))
            field->setVisible(tax.nfe(u"10"));
    }
}

}  // namespace rules
