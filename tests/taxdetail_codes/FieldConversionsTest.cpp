/*
 * Checks the conversions between stored codes and shown texts on bare record sets, with no grid
 * involved. Where a level is needed, the test builds its set with levelSet, attaches the
 * conversions and then reads displayText or writes through setText and setValue. Writes need the
 * set in edit or insert first, and writing a scope type also empties the place fields on its side.
 * The CDCEST mask is checked three ways: as a plain function, on a level's rows and on a lookup
 * list.
 */
#include "LevelSets.h"

#include "taxdetail/FieldConversions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using codetests::allLevels;
using codetests::catalogue;
using codetests::levelSet;
using frame::RecordSet;

namespace {

// The fields emptied together when IDTIPODESTFISC is written; kOrigin is the same group for
// IDTIPOORIGFISC. Both lists have five entries, which kEmptyGroup depends on.
const QStringList kDestination = {u"CDPAISDEST"_s, u"NMPAISDEST"_s, u"SGESTADEST"_s,
                                  u"CDMUNIDEST"_s, u"NMMUNIDEST"_s};
const QStringList kOrigin = {u"CDPAISORIG"_s, u"NMPAISORIG"_s, u"SGESTAORIG"_s, u"CDMUNIORIG"_s,
                             u"NMMUNIORIG"_s};

// A tax detail record with both places filled.
QHash<QString, QVariant> placedRecord()
{
    return {{u"IDTIPODESTFISC"_s, u"E"_s},    {u"IDTIPOORIGFISC"_s, u"E"_s},
            {u"CDPAISDEST"_s, u"1058"_s},     {u"NMPAISDEST"_s, u"Brasil"_s},
            {u"SGESTADEST"_s, u"SP"_s},       {u"CDMUNIDEST"_s, u"0001"_s},
            {u"NMMUNIDEST"_s, u"Campinas"_s}, {u"CDPAISORIG"_s, u"1058"_s},
            {u"NMPAISORIG"_s, u"Brasil"_s},   {u"SGESTAORIG"_s, u"PR"_s},
            {u"CDMUNIORIG"_s, u"0002"_s},     {u"NMMUNIORIG"_s, u"Curitiba"_s},
            {u"IDCSTINTEREST"_s, u"I"_s},     {u"CDMENSAGEM"_s, u"S"_s}};
}

// Keeps the order of `fields`, so two results can be compared as whole lists.
QStringList valuesOf(const RecordSet &set, const QStringList &fields)
{
    QStringList values;
    for (const QString &name : fields)
        values << set.fieldByName(name)->asString();
    return values;
}

// List comparison includes the length, so this count has to change along with the place groups.
const QStringList kEmptyGroup(5, QString());

}  // namespace

TEST(FieldConversionsTest, EveryLevelShowsAndTakesTextsThroughItsFields)
{
    const auto levels = allLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
        const taxdetail::LevelDesc *level = levels[i];
        SCOPED_TRACE(level->recordSet);
        // allLevels() puts the tax detail levels first, so an index at or past their count belongs
        // to a CFOP level, whose scope field has another name.
        const bool cfop = i >= taxdetail::levels().size();
        const QString scope = cfop ? u"IDCFOPINTEREST"_s : u"IDCSTINTEREST"_s;
        auto set = levelSet(*level, {{{scope, u"E"_s}, {u"CDMENSAGEM"_s, u"S"_s}}});
        taxdetail::attachFieldConversions(*set, catalogue());
        frame::Field *field = set->fieldByName(scope);
        EXPECT_EQ(field->displayText(), u"Estadual"_s);
        EXPECT_EQ(field->editText(), u"Estadual"_s);
        EXPECT_EQ(set->fieldByName(u"CDMENSAGEM")->displayText(), QString());
        set->edit();
        // setText takes the label and stores its code: "Interestadual" becomes "I". The unknown
        // text that follows is ignored and leaves "I" in place.
        field->setText(u"Interestadual"_s);
        EXPECT_EQ(field->value().toString(), u"I"_s);
        field->setText(u"nenhum"_s);
        EXPECT_EQ(field->value().toString(), u"I"_s);
        // Checks both directions: the tax detail levels must have CDFISCAL and the CFOP levels
        // must not.
        EXPECT_EQ(cfop, set->field(u"CDFISCAL") == nullptr);
    }
}

TEST(FieldConversionsTest, WritingAScopeTypeEmptiesItsPlaceOnlyWhileEditing)
{
    // The two lists are held by reference, which is fine because they are constants that live as
    // long as the program.
    const struct
    {
        const char16_t *field;
        const QStringList &emptied;
        const QStringList &kept;
    } rules[] = {{u"IDTIPODESTFISC", kDestination, kOrigin},
                 {u"IDTIPOORIGFISC", kOrigin, kDestination}};
    for (const taxdetail::LevelDesc &level : taxdetail::levels()) {
        for (const auto &rule : rules) {
            SCOPED_TRACE(std::string(level.recordSet) + " " +
                         QString::fromUtf16(rule.field).toStdString());
            // A new set for each rule, so nothing emptied under one rule can hide a failure of the
            // other.
            auto set = levelSet(level, {placedRecord()});
            taxdetail::attachFieldConversions(*set, catalogue());
            // Taken before any write, as the reference for the side that must stay untouched.
            const QStringList kept = valuesOf(*set, rule.kept);
            // A load and a browse write change nothing.
            EXPECT_EQ(valuesOf(*set, rule.emptied).count(QString()), 0);
            // Outside edit and insert the write throws, and the place fields must still be filled
            // afterwards.
            EXPECT_THROW(set->fieldByName(rule.field)->setText(u"T"_s), std::logic_error);
            EXPECT_EQ(valuesOf(*set, rule.emptied).count(QString()), 0);
            // In edit, even the same code empties the group.
            set->edit();
            set->fieldByName(rule.field)->setText(u"Específico"_s);
            EXPECT_EQ(set->fieldByName(rule.field)->asString(), u"E"_s);
            EXPECT_EQ(valuesOf(*set, rule.emptied), kEmptyGroup);
            EXPECT_EQ(valuesOf(*set, rule.kept), kept);
            set->cancel();
            // In insert, for a direct write of the code.
            set->append();
            // The fields get a value first; on a blank new record the check for emptiness would
            // pass even if nothing had been cleared.
            for (const QString &name : rule.emptied)
                set->fieldByName(name)->setValue(u"12"_s);
            set->fieldByName(rule.field)->setValue(u"T"_s);
            EXPECT_EQ(valuesOf(*set, rule.emptied), kEmptyGroup);
            set->cancel();
        }
    }
}

TEST(FieldConversionsTest, CestShowsItsMaskOutsideTheEditedCell)
{
    const struct
    {
        const char *stored;
        const char *shown;   // every cell but the edited one
        const char *edited;  // the current row's cell while CDCEST is selected
    } cases[] = {
        {"1234567", "12.345.67", "1234567"},   {"12.345.67", "12.345.67", "1234567"},
        {"12/345-67", "12.345.67", "1234567"}, {"(12),345.67", "12.345.67", "1234567"},
        {"123", "12.3  .  ", "123"},           {"", "", ""},
    };
    // The second argument asks for the edited form, which is digits only. Separators in the stored
    // text do not matter: "12/345-67" reduces to 1234567 and shows as "12.345.67". A short code
    // keeps the mask with blanks in the open places, so "123" gives "12.3  .  ", while an empty
    // code shows nothing at all.
    for (const auto &c : cases) {
        EXPECT_EQ(taxdetail::cestText(QString::fromLatin1(c.stored), false),
                  QString::fromLatin1(c.shown))
            << c.stored;
        EXPECT_EQ(taxdetail::cestText(QString::fromLatin1(c.stored), true),
                  QString::fromLatin1(c.edited))
            << c.stored;
    }
}

TEST(FieldConversionsTest, OnlyTheCurrentRowsCestCellIsShownPlain)
{
    const taxdetail::LevelDesc &level = taxdetail::levels()[0];
    auto set = levelSet(level, {{{u"CDCEST"_s, u"1234567"_s}}, {{u"CDCEST"_s, u"7654321"_s}}});
    // The conversion asks through a lambda that captures this flag by reference, so changing it
    // takes effect at the next displayText().
    bool cestSelected = false;
    taxdetail::attachFieldConversions(*set, catalogue(), [&] { return cestSelected; });
    const frame::Field *cest = set->fieldByName(u"CDCEST");
    const auto rowText = [&](int visibleRow) {
        // The field reads from `visibleRow` only while this reader is alive, so displayText() has
        // to be called inside its scope.
        const RecordSet::RowReader reader(*set, visibleRow);
        return cest->displayText();
    };
    EXPECT_EQ(rowText(0), u"12.345.67"_s);
    cestSelected = true;
    EXPECT_EQ(rowText(0), u"1234567"_s);
    EXPECT_EQ(rowText(1), u"76.543.21"_s);
    // Moving to the second record moves the plain text with it: row 0 is masked again and row 1
    // shows its digits.
    set->next();
    EXPECT_EQ(rowText(0), u"12.345.67"_s);
    EXPECT_EQ(rowText(1), u"7654321"_s);
}

TEST(FieldConversionsTest, TheCestListShowsItsCodesMaskedAsStored)
{
    RecordSet list(u"cdsCodEspSubTrib"_s);
    // Nine characters hold a code stored with its mask, as "12.345.67" does.
    frame::Field *cest = list.addField(u"CDCEST"_s, frame::FieldType::String, 9);
    taxdetail::attachCestListDisplay(*cest);
    list.createEmpty();
    const struct
    {
        const char *stored;
        const char *shown;
    } cases[] = {{"1234567", "12.345.67"}, {"12.345.67", "12.345.67"}, {"", ""}};
    for (const auto &c : cases) {
        list.append();
        cest->setValue(QString::fromLatin1(c.stored));
        EXPECT_EQ(cest->displayText(), QString::fromLatin1(c.shown)) << c.stored;
        // Drops the appended record, so each case starts on a fresh one.
        list.cancel();
    }
}
