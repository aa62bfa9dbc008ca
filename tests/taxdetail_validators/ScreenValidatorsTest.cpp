/*
 * Opens the real main screen and runs four of its validators on a new default record of one tax,
 * in the order country, tax situation, CEST and fiscal code. The first three must pass and the
 * last must be refused. The fixture opens the screen before the test and closes it afterwards, and
 * the shared interaction collects what the screen displays in between.
 */
#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/Abort.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"
#include "rules/TfrmParamFiscCent.h"
#include "taxdetail/ReferenceValidators.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using taxdetail::Level;
using taxdetail::Side;

namespace {

// The main screen's validators on its own record sets, as the server loaded them, its
// lookups on the suite's database and its detail grids.
class ScreenValidatorsTest : public PackageTest
{
protected:
    // A fatal failure here skips the test body but still runs TearDown, which is why that one
    // tests `form` again.
    void SetUp() override
    {
        PackageTest::SetUp();
        form = openMainScreen(interaction);
        ASSERT_TRUE(form);
    }

    void TearDown() override
    {
        if (form) {
            // The test leaves its appended record unposted, so it is cancelled before the screen
            // closes.
            if (form->cdsImpostoPadrao->state() != u"browse"_s)
                form->cdsImpostoPadrao->cancel();
            form->close();
        }
        settle();
        PackageTest::TearDown();
    }

    // True when `check` passed; a refusal's message is the last text shown.
    static bool passes(const std::function<void()> &check)
    {
        try {
            check();
            return true;
        } catch (const frame::SilentAbort &) {
            return false;
        }
    }

    // Turns null by itself if the screen is destroyed, so TearDown never touches a dead form.
    QPointer<TfrmParamFiscCent> form;
};

TEST_F(ScreenValidatorsTest, DefaultRecordOfIcmsIsCheckedAgainstTheScreensTables)
{
    // Both rows must exist in the suite's database; a failed locate stops the test before it
    // appends a record under the wrong rule or tax.
    ASSERT_TRUE(form->cdsRegra->locate(u"CDREGRAFISC"_s, u"0000000001"_s));
    ASSERT_TRUE(
        form->cdsImposto->locateValues({u"CDIMPOSTO"_s, u"IDORIGEMPRODIMP"_s}, {u"01"_s, u"N"_s}));
    form->pgcDadosFiscais->setActivePage(form->tshImpostoPrincipal);
    form->pgcImposto->setActivePage(form->tshImpostoPadrao);
    frame::RecordSet &record = *form->cdsImpostoPadrao;
    record.append();
    taxdetail::ReferenceValidators &validators = form->validators();
    const auto field = [&](const char16_t *name) -> frame::Field & {
        return *record.fieldByName(name);
    };

    field(u"CDPAISORIG").setAsString(u"1058"_s);
    EXPECT_TRUE(passes(
        [&] { validators.vd_pais(true, field(u"CDPAISORIG"), Level::Padrao, Side::Origin); }));
    EXPECT_EQ(field(u"NMPAISORIG").asString(), u"Brasil"_s);

    // A single digit is enough: the check completes "0" to "00" in the field itself and fills in
    // the description.
    field(u"CDSITUTRIB").setAsString(u"0"_s);
    EXPECT_TRUE(passes([&] { validators.vd_CST(true, field(u"CDSITUTRIB"), Level::Padrao); }));
    EXPECT_EQ(field(u"CDSITUTRIB").asString(), u"00"_s);
    EXPECT_FALSE(field(u"DSSITUTRIB").asString().isEmpty());

    // The code is entered with its dots and must still be found.
    field(u"CDCEST").setAsString(u"01.001.00"_s);
    EXPECT_TRUE(passes([&] { validators.Vd_CodEspSubTrib(true, field(u"CDCEST")); }));

    field(u"CDFISCAL").setAsString(u"7"_s);
    EXPECT_FALSE(passes([&] { validators.vd_CodFiscal(true, field(u"CDFISCAL")); }));
    const auto shown = interaction.entries(testsupport::ScriptedInteraction::Kind::Message);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().text, u"Código Fiscal não cadastrado."_s);
    EXPECT_EQ(form->dbgImpostoPadrao->selectedField(), u"CDFISCAL"_s);
    // This fixture's passes() does not clear the interaction, so a count of one also proves that
    // the three earlier checks showed nothing.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

}  // namespace
