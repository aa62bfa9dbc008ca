#include "frame/core/Abort.h"
#include "frame/core/Field.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "taxdetail/LevelLayout.h"
#include "taxdetail/OverlapScan.h"
#include "taxdetail/TaxDetailLevels.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;
using frame::RecordSet;
using taxdetail::Level;
using testsupport::ScriptedInteraction;

namespace {

const taxdetail::LevelDesc &descOf(Level level)
{
    return taxdetail::levels()[int(level)];
}

using Values = std::initializer_list<std::pair<const char16_t *, QVariant>>;

// Writes `values` into the current row of `set`, which is in edit or insert state.
void write(RecordSet &set, Values values)
{
    for (const auto &[name, value] : values)
        set.fieldByName(name)->setValue(value);
}

// A scope from SP to RJ, as the before-post chain leaves it.
const Values kSpToRj = {{u"CDPAISORIG", u"1058"_s},  {u"SGESTAORIG", u"SP"_s},
                        {u"CDPAISDEST", u"1058"_s},  {u"SGESTADEST", u"RJ"_s},
                        {u"IDTIPOORIGFISC", u"E"_s}, {u"IDTIPODESTFISC", u"E"_s},
                        {u"IDCSTINTEREST", u"I"_s},  {u"IDCSTINTERNA", u"N"_s}};
const Values kSpToMg = {{u"CDPAISORIG", u"1058"_s},  {u"SGESTAORIG", u"SP"_s},
                        {u"CDPAISDEST", u"1058"_s},  {u"SGESTADEST", u"MG"_s},
                        {u"IDTIPOORIGFISC", u"E"_s}, {u"IDTIPODESTFISC", u"E"_s},
                        {u"IDCSTINTEREST", u"I"_s},  {u"IDCSTINTERNA", u"N"_s}};

// A level's record set and its comparison copy with the level's layout, the copy filled
// from the saved records as the loads fill it; the record to post is then added.
class LevelOverlapScanTest : public ::testing::Test
{
protected:
    void open(Level level)
    {
        m_level = level;
        for (RecordSet *set : {&m_set, &m_copy}) {
            taxdetail::declareLevelFields(*set, descOf(level).fields, level,
                                          descOf(level).fixedMasks);
            set->createEmpty();
        }
    }
    void addSaved(const QString &sequence, const QString &key, Values scope,
                  const QString &cst = u"00"_s)
    {
        m_set.append();
        write(m_set, {{u"NRSEQDADOSFISC", sequence}, {u"CDSITUTRIB", cst}, {u"CDFISCAL", u"1"_s}});
        write(m_set, scope);
        if (m_level != Level::Padrao)
            m_set.fieldByName(keyName())->setValue(key);
        m_set.post();
    }
    // The copy as the last load left it.
    void loadCopy()
    {
        m_set.mergeChangeLog();
        m_copy.loadPacket(m_set.data());
    }
    void startPosting(const QString &key, Values scope, const QString &cst)
    {
        m_set.append();
        write(m_set, scope);
        write(m_set, {{u"CDSITUTRIB", cst}, {u"CDFISCAL", u"2"_s}});
        if (m_level != Level::Padrao)
            m_set.fieldByName(keyName())->setValue(key);
    }
    QString keyName() const { return m_level == Level::NCM ? u"CDCLASFISC"_s : u"CDARVPROD"_s; }

    // Runs the scan; true when it refused the post.
    bool refused()
    {
        try {
            taxdetail::scanOverlap(descOf(m_level), m_set, m_copy, m_messages,
                                   [this](QStringView field) { m_focused = field.toString(); });
        } catch (const frame::SilentAbort &) {
            return true;
        }
        return false;
    }

    ScriptedInteraction m_ui;
    frame::ScopedInteraction m_installed{m_ui};
    frame::Messages m_messages{u":/messages/VTR80900.msg"_s};
    Level m_level = Level::Padrao;
    RecordSet m_set{u"cdsLevel"_s};
    RecordSet m_copy{u"cdsAuxLevel"_s};
    QString m_focused;
};

// The copy is narrowed to the posted NCM: a record of another NCM with the same scope is
// not in the way; the one of the same NCM is, and the copy stays on it, unfiltered.
TEST_F(LevelOverlapScanTest, NcmRecordsMeetOnlyRecordsOfTheirNcm)
{
    open(Level::NCM);
    addSaved(u"1"_s, u"0101.21.00"_s, kSpToRj);
    addSaved(u"2"_s, u"0202.30.00"_s, kSpToMg);
    addSaved(u"3"_s, u"0101.21.00"_s, kSpToMg);
    addSaved(u"4"_s, u"0303.11.00"_s, kSpToMg);
    loadCopy();
    startPosting(u"0101.21.00"_s, kSpToMg, u"10"_s);

    EXPECT_TRUE(refused());
    EXPECT_EQ(m_ui.texts(), QStringList{u"Classificação Fiscal já cadastrada."_s});
    EXPECT_EQ(m_focused, u"CDCLASFISC"_s);
    EXPECT_FALSE(m_copy.isFiltered());
    EXPECT_EQ(m_copy.recordCount(), 4);
    EXPECT_EQ(m_copy.fieldText(u"NRSEQDADOSFISC"_s), u"3"_s);
    // The record being posted is left as it was.
    EXPECT_EQ(m_set.state(), u"insert"_s);
    EXPECT_EQ(m_set.fieldValue(u"SGESTADEST"_s), u"MG"_s);
    EXPECT_EQ(m_set.fieldValue(u"CDCLASFISC"_s), u"0101.21.00"_s);

    m_ui.clear();
    m_set.fieldByName(u"CDCLASFISC")->setValue(u"0202.30.01"_s);
    EXPECT_FALSE(refused());
    m_set.fieldByName(u"CDCLASFISC")->setValue(u"0303.11.00"_s);
    m_set.fieldByName(u"SGESTADEST")->setValue(u"RJ"_s);
    EXPECT_FALSE(refused());
    EXPECT_FALSE(m_copy.isFiltered());
    EXPECT_TRUE(m_ui.texts().isEmpty());
}

// A product found only in other letters takes no part: the filter compares exactly.
TEST_F(LevelOverlapScanTest, ProductKeysAreNarrowedExactly)
{
    open(Level::Produto);
    addSaved(u"1"_s, u"abc-1"_s, kSpToRj);
    loadCopy();
    startPosting(u"ABC-1"_s, kSpToRj, u"00"_s);
    EXPECT_FALSE(refused());
    EXPECT_FALSE(m_copy.isFiltered());

    m_set.fieldByName(u"CDARVPROD")->setValue(u"abc-1"_s);
    EXPECT_TRUE(refused());
    EXPECT_EQ(m_ui.texts(), QStringList{u"Produto já cadastrado."_s});
    EXPECT_EQ(m_focused, u"CDARVPROD"_s);
}

// Default level: a CST or fiscal code of its own does not set a record apart; the record being
// edited is not compared with its saved self; an empty copy has nothing in the way.
TEST_F(LevelOverlapScanTest, DefaultRecordsCollideWhateverTheirCst)
{
    open(Level::Padrao);
    loadCopy();
    startPosting({}, kSpToRj, u"00"_s);
    EXPECT_FALSE(refused());  // the first record of the level
    m_set.cancel();

    addSaved(u"6"_s, {}, kSpToRj);
    addSaved(u"7"_s, {}, kSpToMg, u"20"_s);
    loadCopy();
    m_set.first();
    m_set.edit();
    EXPECT_FALSE(refused());  // its own saved version only
    m_set.cancel();

    startPosting({}, kSpToMg, u"41"_s);
    EXPECT_TRUE(refused());
    EXPECT_EQ(m_ui.texts(), QStringList{u"Item padrão já cadastrado para o respectivo imposto."_s});
    EXPECT_EQ(m_focused, u"CDFISCAL"_s);
    EXPECT_EQ(m_copy.fieldText(u"NRSEQDADOSFISC"_s), u"7"_s);
}

}  // namespace
