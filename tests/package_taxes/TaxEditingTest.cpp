/*
 * Checks how taxes are added, changed and flagged in a rule's tax list, and how the detail pages
 * follow the current tax. Some tests act on the record set directly and run the step through
 * frame::guarded, which turns an error into a false result whose text lastError() then gives;
 * others send keys and clicks to the grid. Results are read from the record set's state and
 * fields, and in several tests from the database as well. The tables of cases run on one screen,
 * so a row left in insert or edit is cancelled before the next case starts.
 */
#include "TaxScreen.h"

#include "frame/core/Dispatch.h"
#include "frame/widgets/PageControl.h"
#include "rules/TaxListController.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kCode = u"CDIMPOSTO"_s;
const QString kOrigin = u"IDORIGEMPRODIMP"_s;

// A new tax row typed into the list and confirmed, as the toolbar's confirm posts it.
bool postNewTax(frame::RecordSet &taxes, const QString &code, const QString &origin)
{
    // A refused post leaves the new row in insert state, so the caller has to cancel it before
    // adding another.
    taxes.append();
    taxes.setFieldText(kCode, code);
    // The origin is set by its stored letter, not by the text the cell shows ("Nacional"), and an
    // empty one becomes a null value, as in a row where nothing was chosen.
    taxes.fieldByName(kOrigin)->setValue(origin.isEmpty() ? QVariant() : QVariant(origin));
    return frame::guarded(u"post"_s, [&] { taxes.post(); });
}

}  // namespace

// The draft rule (tax group "Mercadorias") holds taxes 01, 02 and 03 of national origin.
TEST_F(TaxScreenTest, NewTaxIsFittedLookedUpAndCheckedAgainstTheRule)
{
    showRule("0000000005");
    const struct
    {
        const char *code;
        const char *origin;
        const char *error;  // "" when the row is saved
        // The column the grid must move to after a refusal, so the user lands on the field to
        // correct; unused for a saved row.
        const char *focus;
    } cases[] = {
        {"", "N", "Imposto deve ser informado.", "CDIMPOSTO"},
        {"99", "N", "Imposto não cadastrado.", "CDIMPOSTO"},
        {"2", "", "Origem deve ser informada.", "IDORIGEMPRODIMP"},
        // ISS exists, but only in the services group.
        {"9", "N", "Imposto não cadastrado para o agrupamento de impostos da regra.", "CDIMPOSTO"},
        {"2", "N", "Imposto já cadastrado para a origem informada.", "IDORIGEMPRODIMP"},
        // One digit, fitted to "02" for the lookup, the uniqueness check and the save.
        {"2", "E", "", nullptr},
        {"02", "E", "Imposto já cadastrado para a origem informada.", "IDORIGEMPRODIMP"},
    };
    // The order of the cases matters: "2"/"E" is saved, and only then can "02"/"E" collide with
    // it. "2"/"N" collides from the start, with the rule's national tax 02.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.origin);
        interaction.clear();
        const int before = taxes->recordCount();
        const bool saved =
            postNewTax(*taxes, QString::fromUtf8(c.code), QString::fromLatin1(c.origin));
        EXPECT_EQ(interaction.busyDepth(), 0);
        if (*c.error) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(lastError(), QString::fromUtf8(c.error));
            // The refusal must not lose what was typed: the row stays open until the cancel below,
            // which brings the count back to its earlier value.
            EXPECT_EQ(taxes->state(), u"insert"_s);
            EXPECT_EQ(form->dbgImposto->selectedField(), QString::fromLatin1(c.focus));
            taxes->cancel();
            EXPECT_EQ(taxes->recordCount(), before);
            continue;
        }
        EXPECT_TRUE(saved);
        EXPECT_TRUE(lastError().isEmpty()) << lastError().toStdString();
        EXPECT_EQ(taxes->state(), u"browse"_s);
        // No pending change is left, so the post went through to the server and did not stop in
        // the record set.
        EXPECT_EQ(taxes->changeCount(), 0);
        EXPECT_EQ(taxes->fieldText(kCode), u"02"_s);
        EXPECT_EQ(taxes->fieldText(u"NMIMPOSTO"_s), u"IPI"_s);
        EXPECT_EQ(taxes->fieldText(u"IDIMPOBRIGREGRA"_s), u"S"_s);
        // The saved row carries the tax's usage flags, which decide the detail columns.
        EXPECT_EQ(taxes->fieldText(u"CDIMPOSTONFE"_s), u"10"_s);
        EXPECT_EQ(taxes->fieldText(u"SUB"_s), u"N"_s);
        // The row is looked up under '02' although "2" was typed, so the fitted code is what was
        // stored.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM IMPOSTOREGRA WHERE CDREGRAFISC = '0000000005' "
                        "AND CDIMPOSTO = '02' AND IDORIGEMPRODIMP = 'E'"_s),
                  1);
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// Leaving the code column checks the code without asking for what is still empty.
TEST_F(TaxScreenTest, LeavingTheCodeColumnFitsAndChecksTheTypedCode)
{
    showRule("0000000005");
    frame::DbGrid *grid = form->dbgImposto;
    const struct
    {
        const char *typed;
        const char *origin;
        const char *error;
        const char *column;  // where the cursor is afterwards
        const char *name;
    } cases[] = {
        {"2", "", "", "NMIMPOSTO", "IPI"},
        {"9", "", "Imposto não cadastrado para o agrupamento de impostos da regra.", "CDIMPOSTO",
         "ISS"},
        {"3", "N", "Imposto já cadastrado para a origem informada.", "IDORIGEMPRODIMP", "PIS"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        interaction.clear();
        taxes->append();
        // Only the third case has an origin. The first two leave it empty, and that must bring no
        // complaint while the code is being checked.
        if (*c.origin)
            taxes->fieldByName(kOrigin)->setValue(QString::fromLatin1(c.origin));
        grid->setFocus();
        settle();
        grid->setSelectedField(kCode);
        ASSERT_EQ(grid->selectedField(), kCode);
        taxes->setFieldText(kCode, QString::fromLatin1(c.typed));
        // Tab leaves the code column and so starts the check. A good code lets the cursor go on to
        // the name, an unfit one keeps it on the code, and a duplicate sends it to the origin.
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_EQ(lastError(), QString::fromUtf8(c.error));
        EXPECT_EQ(grid->selectedField(), QString::fromLatin1(c.column));
        // The code is fitted and its name looked up even when it is then refused: "9" becomes "09"
        // with the name ISS, and the row stays in insert.
        EXPECT_EQ(taxes->fieldText(kCode), u"0"_s + QString::fromLatin1(c.typed));
        EXPECT_EQ(taxes->fieldText(u"NMIMPOSTO"_s), QString::fromLatin1(c.name));
        EXPECT_EQ(taxes->state(), u"insert"_s);
        // A refusal is reported in exactly one message, and an accepted code brings none.
        EXPECT_EQ(interaction.entries(testsupport::ScriptedInteraction::Kind::Message).size(),
                  *c.error ? 1 : 0);
        taxes->cancel();
    }
}

// Types single keys into the origin column of a new row and of the stored row 03/N. Either case of
// the two letters is taken, while another key changes neither the value nor the state, so a stray
// key does not open a stored row for editing.
TEST_F(TaxScreenTest, OriginTakesOnlyItsTwoLettersAndPutsAStoredRowIntoEdit)
{
    showRule("0000000005");
    frame::DbGrid *grid = form->dbgImposto;
    grid->setFocus();
    const struct
    {
        bool newRow;
        char key;
        // The field keeps the letter while the cell shows the word, so the two are checked apart:
        // 'e' gives "E" and "Estrangeira".
        const char *value;  // the origin afterwards
        const char *text;   // what the cell shows
        const char *state;
    } cases[] = {
        {true, 'x', "", "", "insert"},
        {true, 'e', "E", "Estrangeira", "insert"},
        {true, 'N', "N", "Nacional", "insert"},
        {false, 'x', "N", "Nacional", "browse"},
        {false, 'e', "E", "Estrangeira", "edit"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + (c.newRow ? " new row" : " stored row"));
        if (c.newRow)
            taxes->append();
        else
            ASSERT_TRUE(showTax("03", "N"));
        grid->setSelectedField(kOrigin);
        ASSERT_EQ(grid->selectedField(), kOrigin);
        QTest::keyClick(grid, c.key);
        EXPECT_EQ(taxes->fieldValue(kOrigin).toString(), QString::fromLatin1(c.value));
        EXPECT_EQ(taxes->fieldText(kOrigin), QString::fromUtf8(c.text));
        EXPECT_EQ(taxes->state(), QString::fromLatin1(c.state));
        grid->setSelectedField(kCode);
        // A stored row that ignored the key is still in browse and has nothing to cancel. For the
        // others the cancel discards the change before it is posted.
        if (taxes->state() != u"browse"_s)
            taxes->cancel();
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// The sales rule holds tax 01 with both origins: moving the national row to "E" collides.
TEST_F(TaxScreenTest, RefusedSaveKeepsTheChangePendingWithTheServersText)
{
    showRule("0000000001");
    ASSERT_TRUE(showTax("01", "N"));
    frame::DbGrid *grid = form->dbgImposto;
    grid->setFocus();
    grid->setSelectedField(kOrigin);
    // The key alone takes the stored row from browse to edit, so no separate call to start editing
    // is needed before the post.
    QTest::keyClick(grid, 'E');
    ASSERT_EQ(taxes->state(), u"edit"_s);
    EXPECT_FALSE(frame::guarded(u"post"_s, [&] { taxes->post(); }));
    EXPECT_EQ(lastError(), u"Imposto já cadastrado para a origem informada."_s);
    // One pending change with "E" still in the field: the refused edit is kept in the record set
    // for the user to correct, in contrast to a saved row, which ends with a count of 0.
    EXPECT_EQ(taxes->changeCount(), 1);
    EXPECT_EQ(taxes->fieldValue(kOrigin).toString(), u"E"_s);
    EXPECT_EQ(interaction.busyDepth(), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM IMPOSTOREGRA WHERE CDREGRAFISC = '0000000001' "
                    "AND CDIMPOSTO = '01'"_s),
              2);
}

// One click must change the flag, post the row and store it, with no cell editor opened and no
// separate save.
TEST_F(TaxScreenTest, ClickOnTheMandatoryFlagTogglesAndSavesIt)
{
    showRule("0000000005");
    ASSERT_TRUE(showTax("03", "N"));
    frame::DbGrid *grid = form->dbgImposto;
    // Reads the flag from the database, so the checks do not depend on what the record set
    // believes it saved; a missing row gives an empty text.
    const auto stored = [] {
        QSqlQuery query(database());
        query.exec(
            u"SELECT IDIMPOBRIGREGRA FROM IMPOSTOREGRA WHERE CDREGRAFISC = '0000000005' "
            "AND CDIMPOSTO = '03' AND IDORIGEMPRODIMP = 'N'"_s);
        return query.next() ? query.value(0).toString() : QString();
    };
    ASSERT_EQ(stored(), u"S"_s);
    // recNo() counts from 1 and the model's rows from 0, so the record with number 3 is drawn in
    // row 2.
    const QRect cell = grid->visualRect(
        grid->model()->index(taxes->recNo() - 1, grid->columnIndex(u"IDIMPOBRIGREGRA")));
    // Starting from "S", the first click gives "N" and the second "S", which also leaves the
    // stored flag as it was found.
    for (const char *expected : {"N", "S"}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(taxes->fieldText(u"IDIMPOBRIGREGRA"_s), QString::fromLatin1(expected));
        EXPECT_EQ(taxes->state(), u"browse"_s);
        EXPECT_EQ(stored(), QString::fromLatin1(expected));
        EXPECT_FALSE(grid->cellEditing());
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// Ctrl+Delete must neither remove the row nor ask about it; the other key combinations move
// between the pages and back to the rule list.
TEST_F(TaxScreenTest, GridKeysKeepTheRowsAndJumpToOtherPages)
{
    showRule("0000000005");
    frame::DbGrid *grid = form->dbgImposto;
    grid->setFocus();
    const int rows = taxes->recordCount();
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(taxes->recordCount(), rows);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
    QTest::keyClick(grid, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(form->pgcImposto->activePage(), form->tshImpostoPadrao);
    // The default level of the current tax was loaded on the way.
    EXPECT_EQ(form->cdsImpostoPadrao->recordCount(),
              count(u"SELECT COUNT(*) FROM DADOSFISCPADRAO WHERE CDREGRAFISC = '0000000005' "
                    "AND CDIMPOSTO = '"_s +
                    taxes->fieldText(kCode) + u"' AND IDORIGEMPRODIMP = '"_s +
                    taxes->fieldValue(kOrigin).toString() + u"'"_s));

    // Shift+Right goes to the CFOP page, Alt+PageUp back to the rules.
    form->pgcImposto->setActivePage(form->tshImposto);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form->pgcDadosFiscais->activePage(), form->tshCFOP);
    // Shift+Right has put the CFOP page in front, so the page with the tax grid is brought back
    // before the next key.
    form->pgcDadosFiscais->setActivePage(form->tshImpostoPrincipal);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_TRUE(form->dbgPadrao->hasFocus());
}

// A rule without taxes scrolls the tax list nowhere; its detail pages must not keep the
// records of the rule shown before.
TEST_F(TaxScreenTest, RuleWithoutTaxesLeavesTheDetailListsEmpty)
{
    exec(
        u"INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC, CDGRUPIMPOSTO, DTVALREGRAFISC, "
        "IDUTGRUPOFISCAL, IDATIVREGRAFISC) VALUES ('0000000090', 'Sem impostos', "
        "'0000000001', '2026-01-01', 'N', 'N')"_s);
    // The rule was written straight to the database, so the rule list has to be read again before
    // it can be located below.
    ASSERT_TRUE(frame::guarded(u"refresh"_s, [&] { form->sbtVerificarClick(); }));
    // A rule with taxes is shown first to fill the detail lists. Had they been empty from the
    // start, the final checks would prove nothing.
    showRule("0000000001");
    ASSERT_FALSE(form->cdsImpostoPadrao->isEmpty());
    ASSERT_TRUE(form->cdsRegra->locate(u"CDREGRAFISC"_s, u"0000000090"_s));
    EXPECT_TRUE(taxes->isEmpty());
    for (frame::RecordSet *set : {form->cdsImpostoPadrao, form->cdsAuxImpostoPadrao,
                                  form->cdsImpostoNCM, form->cdsImpostoProduto})
        EXPECT_TRUE(set->isEmpty()) << set->objectName().toStdString();
    exec(u"DELETE FROM REGRAFISCAL WHERE CDREGRAFISC = '0000000090'"_s);
}

// The search lists every tax; the chosen one fills the new row's code and name.
TEST_F(TaxScreenTest, SearchFillsTheNewRowWithTheChosenTax)
{
    showRule("0000000005");
    frame::DbGrid *grid = form->dbgImposto;
    taxes->append();
    grid->setSelectedField(kCode);
    interaction.chooseRow(3);  // ordered by code: the fourth is COFINS
    // Called directly in place of a click on the cell's button; the row queued above answers the
    // picker it opens.
    ASSERT_TRUE(frame::guarded(u"search"_s, [&] { grid->OnEditButtonClick(); }));
    EXPECT_EQ(taxes->state(), u"insert"_s);
    EXPECT_EQ(taxes->fieldText(kCode), u"04"_s);
    EXPECT_EQ(taxes->fieldText(u"NMIMPOSTO"_s), u"COFINS"_s);
    const auto picks = interaction.entries(testsupport::ScriptedInteraction::Kind::Pick);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_TRUE(picks.first().text.startsWith(u"Imposto"_s)) << picks.first().text.toStdString();
    // The new row was never posted, so cancelling leaves the rule's stored taxes untouched.
    taxes->cancel();
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// The server answers a tax it does not know inside the result: the message is shown and
// the details of the tax shown before stay whole.
TEST_F(TaxScreenTest, RefusedDetailLoadKeepsThePreviousTaxsDetails)
{
    // Inserted directly because the screen refuses an unknown code on saving; this is how a rule
    // comes to hold a tax that the server does not recognise.
    exec(
        u"INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP, IDIMPOBRIGREGRA) "
        "VALUES ('0000000001', '98', 'N', 'N')"_s);
    showRule("0000000001");
    // Reads the list again so that the row for tax 98 is in it and can be scrolled to.
    ASSERT_TRUE(frame::guarded(u"load"_s, [&] { form->taxList().loadTaxList(); }));
    ASSERT_TRUE(showTax("01", "N"));
    const int details = form->cdsImpostoPadrao->recordCount();
    // With no details loaded for tax 01, keeping them and losing them would look the same.
    ASSERT_GT(details, 0);
    interaction.clear();
    // Moving to tax 98 starts its detail load, and the server's refusal comes out of the scroll
    // itself as an error.
    EXPECT_FALSE(frame::guarded(u"scroll"_s, [&] { showTax("98", "N"); }));
    EXPECT_EQ(lastError(), u"Imposto não cadastrado."_s);
    EXPECT_EQ(form->cdsImpostoPadrao->recordCount(), details);
    // The auxiliary set must match the main one, both still holding the records of tax 01; a load
    // that emptied either before failing would show here.
    EXPECT_EQ(form->cdsAuxImpostoPadrao->recordCount(), details);
    EXPECT_EQ(interaction.busyDepth(), 0);
    exec(u"DELETE FROM IMPOSTOREGRA WHERE CDIMPOSTO = '98'"_s);
}
