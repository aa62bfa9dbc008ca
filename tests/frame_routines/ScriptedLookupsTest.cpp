/*
 * Runs the lookup and message routines without a user: a test queues answers on a
 * ScriptedInteraction, calls the routine, then checks its result, the current row and what was
 * recorded. The fixture installs that object through ScopedInteraction for the length of each
 * test, so the free functions and Interaction::instance() reach it. An answer has to be queued
 * before the call that uses it. A dialog that finds no fitting answer gets a refusing result and
 * is listed as unexpected.
 */
#include "frame/core/DataSource.h"
#include "frame/core/Lookups.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace frame;
using testsupport::ScriptedInteraction;
using Kind = ScriptedInteraction::Kind;

namespace {

// A lookup list of three products, current row the first.
class Lookup : public ::testing::Test
{
protected:
    // Must stay above the guard that refers to it: members are built from the top down and
    // destroyed in reverse, so the guard goes first.
    ScriptedInteraction ui;
    ScopedInteraction installed{ui};
    RecordSet products{QStringLiteral("qryProduto")};
    // Two parts split at the bar: the title of the picker, then the message shown when the list
    // has no rows.
    const QString caption = QStringLiteral("Produto|Não há produto cadastrado.");

    void SetUp() override
    {
        DataPacket packet;
        // Each row below gives its values in the order of these fields.
        packet.fields = {{QStringLiteral("CDPRODUTO"), FieldType::String, 10},
                         {QStringLiteral("NMPRODUTO"), FieldType::String, 40}};
        packet.rows = {{QStringLiteral("01"), QStringLiteral("Arroz")},
                       {QStringLiteral("02"), QStringLiteral("Feijão")},
                       {QStringLiteral("03"), QStringLiteral("Café")}};
        products.loadPacket(packet);
    }
    QString current() const { return products.fieldText(QStringLiteral("CDPRODUTO")); }
};

}  // namespace

TEST_F(Lookup, PesquisarMakesTheChosenRowCurrent)
{
    // Rows are counted from 0, so 2 is the third product, 03.
    ui.chooseRow(2);
    EXPECT_TRUE(Pesquisar(products, caption, false, true));
    EXPECT_EQ(current(), QStringLiteral("03"));
    ASSERT_EQ(ui.entries(Kind::Pick).size(), 1);
    EXPECT_EQ(ui.entries(Kind::Pick).at(0).text, QStringLiteral("Produto"));

    // Cancelling returns false and leaves the earlier choice current; a lookup that rewound the
    // list would show 01 here.
    ui.cancelPick();
    EXPECT_FALSE(Pesquisar_Plus(products, caption, false, true));
    EXPECT_EQ(current(), QStringLiteral("03"));

    // Through a data source, as the grids' lookups call it.
    DataSource source(QStringLiteral("dtsProduto"));
    source.setDataSet(&products);
    // The current row is 03 at this point, so reading 01 afterwards proves that the choice reached
    // the record set behind the source.
    ui.chooseRow(0);
    EXPECT_TRUE(Pesquisar_Plus(source, caption, false, true));
    EXPECT_EQ(current(), QStringLiteral("01"));
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

TEST_F(Lookup, PesquisarOnAnEmptyListShowsItsTextAndOpensNothing)
{
    // Swaps the three products for an open list without rows. No answer is queued, because the
    // routine has to stop at its message before a picker is asked for.
    products.close();
    products.createEmpty();
    EXPECT_FALSE(Pesquisar(products, caption));
    EXPECT_EQ(ui.texts(), QStringList(QStringLiteral("Não há produto cadastrado.")));
    EXPECT_TRUE(ui.entries(Kind::Pick).isEmpty());
}

// Every way a test can forget to script a dialog is recorded and answered safely.
TEST_F(Lookup, UnscriptedDialogsAreRecordedAsUnexpected)
{
    struct Row
    {
        const char *name;
        std::function<void()> script;
        std::function<bool()> call;  // true when the safe answer came back
        int left = 0;                // answers still queued: a mismatched one stays
    };
    const Row rows[] = {
        {"no answer for a pick", [] {}, [&] { return !Pesquisar(products, caption); }},
        {"yes/no answer for a pick", [&] { ui.answerYes(); },
         [&] { return !Pesquisar(products, caption); }, 1},
        {"row beyond the list", [&] { ui.chooseRow(3); },
         [&] { return !Pesquisar(products, caption) && current() == u"01"; }},
        {"no answer for a question", [] {},
         [] { return !Interaction::instance().askYesNo(QStringLiteral("Confirma?")); }},
        {"no answer for a yes/no box", [] {},
         [] {
             return Interaction::instance().showMsg(QStringLiteral("Exclui?"),
                                                    MsgType::Confirmation,
                                                    MsgButtons::YesNo) == MsgResult::No;
         }},
        {"no answer for an alert", [] {},
         [] {
             // An alert scripted with answer 1 comes back as 11 in a later test, so a result below
             // 10 cannot be mistaken for that choice.
             return MsgAlertEx(QStringLiteral("Ativar?"), MsgType::Warning,
                               {QStringLiteral("Ativar"), QStringLiteral("Não Ativar")}, 1) < 10;
         }},
        {"no answer for a modal screen", [] {},
         [] { return Interaction::instance().execModal(nullptr) == 0; }},
        {"indicator off without on", [] {},
         [] {
             // This call has no answer to give back. The unmatched stop itself is what gets
             // recorded, and true just satisfies the check shared by the rows.
             DeactiveShowAvi();
             return true;
         }},
    };
    for (const Row &row : rows) {
        // The rows share the fixture's objects, so records and queued answers are dropped first;
        // the second row leaves a yes/no answer that would spoil the counts of the third.
        ui.clear();
        // The row that picks beyond the list expects 01 to be still current, so each case starts
        // from the first product.
        products.first();
        row.script();
        EXPECT_TRUE(row.call()) << row.name;
        // Exactly one entry also shows that a refused dialog is not followed by another unanswered
        // one.
        EXPECT_EQ(ui.unexpected().size(), 1) << row.name;
        // A pick does not use up a queued yes/no answer, so one stays; the choice of row 3 is used
        // up although the list ends at row 2.
        EXPECT_EQ(ui.pendingAnswers(), row.left) << row.name;
    }
}

TEST_F(Lookup, PesquisaListaReturnsTheChosenKeysAsOneText)
{
    // The text is both input and output: a confirmed choice replaces it whole, so the earlier 02
    // is gone and the two keys are joined by a comma.
    QString list = QStringLiteral("02");
    ui.chooseKeys({QStringLiteral("01"), QStringLiteral("03")});
    EXPECT_TRUE(PesquisaLista(products, QStringLiteral("CDPRODUTO"), QStringLiteral("Produtos"),
                              list, false));
    EXPECT_EQ(list, QStringLiteral("01,03"));

    // Cancelling must leave the caller's text as it was.
    ui.cancelPickMany();
    EXPECT_FALSE(PesquisaLista(products, QStringLiteral("CDPRODUTO"), QStringLiteral("Produtos"),
                               list, false));
    EXPECT_EQ(list, QStringLiteral("01,03"));

    // A key the list does not hold is a scripting mistake, not a choice.
    ui.chooseKeys({QStringLiteral("99")});
    EXPECT_FALSE(PesquisaLista(products, QStringLiteral("CDPRODUTO"), QStringLiteral("Produtos"),
                               list, false));
    EXPECT_EQ(list, QStringLiteral("01,03"));
    // The scripted cancel above is a proper answer and is not counted; the single entry comes from
    // the unknown key 99.
    EXPECT_EQ(ui.unexpected().size(), 1);
}

TEST_F(Lookup, AlertFindAndModalAnswersComeBackAsScripted)
{
    // The scripted 1 reaches the caller as 11, not as 1.
    ui.answerAlert(1);
    EXPECT_EQ(MsgAlertEx(QStringLiteral("Ativar?"), MsgType::Warning,
                         {QStringLiteral("Ativar"), QStringLiteral("Não Ativar")}, 1, 1, 0, 0),
              11);

    // The outcome of Procura is read from the record set: row 1 makes the second product current.
    ui.chooseRow(1);
    Procura(products);
    EXPECT_EQ(current(), QStringLiteral("02"));

    bool scriptRan = false;
    // The script stands in for the screen, and what it returns becomes the result of execModal. An
    // unscripted call gives 0, so 1 can be told apart from it; the null screen does no harm
    // because the script ignores its argument.
    ui.answerModal([&](QWidget *) {
        scriptRan = true;
        return 1;
    });
    EXPECT_EQ(Interaction::instance().execModal(nullptr), 1);
    EXPECT_TRUE(scriptRan);
    EXPECT_TRUE(ui.unexpected().isEmpty());
    EXPECT_EQ(ui.pendingAnswers(), 0);
}
