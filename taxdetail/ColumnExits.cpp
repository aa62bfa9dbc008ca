/*
 * Maps a grid column and a level to the check that leaving the column runs, from one constant
 * table shared by the levels.
 */
#include "taxdetail/ColumnExits.h"

namespace taxdetail {

namespace {

using C = ColumnCheck;

// Each field has a single row, so the order does not matter; a second row for the same field and
// level would never be reached.
constexpr ColumnExit kExits[] = {
    {u"CDFISCAL", kAllLevels, C::FiscalCode},
    {u"CDSITUTRIB", kAllLevels, C::Cst},
    {u"CDPAISORIG", kAllLevels, C::Country, 'O'},
    {u"SGESTAORIG", kAllLevels, C::State, 'O'},
    {u"CDMUNIORIG", kAllLevels, C::Municipality, 'O'},
    {u"CDPAISDEST", kAllLevels, C::Country, 'D'},
    {u"SGESTADEST", kAllLevels, C::State, 'D'},
    {u"CDMUNIDEST", kAllLevels, C::Municipality, 'D'},
    {u"CDFISCOPER", kAllLevels, C::Cfop},
    {u"CDENQLEGALIPI", kAllLevels, C::LegalFramework},
    {u"CDCEST", kAllLevels, C::Cest},
    {u"CDBENEFFISCAL", kAllLevels, C::FiscalBenefit},
    {u"CDCLASSTRIB", kAllLevels, C::TaxClassification},
    // The quantity range by packaging unit exists per NCM only.
    {u"VRRANGINI", kNcm, C::RangeStart},
    {u"VRRANGFIM", kNcm, C::RangeEnd},
    {u"SGUNIDEMB", kNcm, C::Unit},
    {u"CDCLASFISC", kNcm, C::LevelKey},
    {u"CDARVPROD", kProduct, C::LevelKey},
};

}  // namespace

const ColumnExit *columnExitOf(QStringView fieldName, Level level)
{
    // The mask bit is the level's ordinal, so kNcm and kProduct must follow the numbering of
    // Level. At the product level VRRANGINI yields null, as its row carries kNcm only.
    const LevelMask bit = 1u << int(level);
    for (const ColumnExit &exit : kExits) {
        // Letter case counts here, unlike in codedField().
        if ((exit.levels & bit) && fieldName == exit.field)
            return &exit;
    }
    return nullptr;
}

}  // namespace taxdetail
