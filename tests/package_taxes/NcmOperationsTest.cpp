#include "TaxScreen.h"

#include "frame/core/NetConnection.h"
#include "frame/widgets/PageControl.h"
#include "tests/package_pages/CallLog.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>

// "Operação por NCM" through the real main screen on the demo data (rule 0000000001, its ICMS
// with an NCM record of 22030000, a product record and an NCM CFOP record of 22030000),
// answered by the scripted interaction.

namespace {

using Kind = testsupport::ScriptedInteraction::Kind;

// The demo record's own code: the source of the copies, the pick that must be skipped as already
// present, and the row an exclusion of other codes must leave alone.
const char *const kSource = "22030000";

class NcmOperationsTest : public TaxScreenTest
{
protected:
    void SetUp() override
    {
        TaxScreenTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would go on with a screen that was not set up.
        if (HasFatalFailure())
            return;
        showRule("0000000001");
        ASSERT_TRUE(showTax("01", "N"));
        // Attached once the rule and tax 01 are on screen, so the calls that loaded them are not
        // recorded.
        calls.attach(form->netParamFiscCent);
        // The highest sequence before the test marks the border between demo records and copies;
        // TearDown deletes what lies above it.
        m_lastSequence = text(QStringLiteral("SELECT MAX(NRSEQDADOSFISC) FROM DADOSFISCNCM"));
        m_ruleActive = text(QStringLiteral(
            "SELECT IDATIVREGRAFISC FROM REGRAFISCAL WHERE CDREGRAFISC = '0000000001'"));
    }

    // The suite shares its database: what a test added goes, the rule's state comes back.
    void TearDown() override
    {
        // Message rows carry the sequence of their tax record, so the same border picks out the
        // ones that came with the copies.
        exec(QStringLiteral("DELETE FROM MENSDADOSFISC WHERE NRSEQDADOSFISC > '%1'")
                 .arg(m_lastSequence));
        exec(QStringLiteral("DELETE FROM DADOSFISCNCM WHERE NRSEQDADOSFISC > '%1'")
                 .arg(m_lastSequence));
        // These two tables are cleaned by code instead of sequence: whatever is outside the listed
        // codes goes, and the demo row of 22030000 stays.
        for (const char *table : {"MENSCFOPREGRA", "CFOPREGRANCM"})
            exec(QStringLiteral("DELETE FROM %1 WHERE CDREGRAFISC = '0000000001' AND CDCLASFISC "
                                "NOT IN ('', '%2')")
                     .arg(QLatin1String(table), QLatin1String(kSource)));
        exec(QStringLiteral(
                 "UPDATE REGRAFISCAL SET IDATIVREGRAFISC = '%1' WHERE CDREGRAFISC = '0000000001'")
                 .arg(m_ruleActive));
        TaxScreenTest::TearDown();
    }

    static QString text(const QString &sql)
    {
        // Gives the first column of the first row. A failed query or an empty result marks the
        // test as failed without stopping it, and the text comes back empty.
        QSqlQuery q(database());
        EXPECT_TRUE(q.exec(sql) && q.next()) << qPrintable(sql);
        return q.value(0).toString();
    }

    // Default is the fallback in show(): a value that matches none of the three comparisons there
    // opens the standard page.
    enum class Page { Default, Ncm, Product, CfopNcm };
    // Through the page menu items, as the user moves: the page loads its records.
    void show(Page page)
    {
        QAction *item = page == Page::CfopNcm   ? form->mnuNCMCFOP
                        : page == Page::Ncm     ? form->mnuImpostoNCM
                        : page == Page::Product ? form->mnuProduto
                                                : form->mnuPadrao;
        item->trigger();
        // The page must finish loading before the logs are cleared, or its own loads would show up
        // among the calls of the action under test.
        settle();
        calls.clear();
        interaction.clear();
    }

    // Two NCM codes of the reference table the rule has no record of.
    static QStringList freeCodes()
    {
        // Neither subquery filters by rule, so a code used by any rule in either table is left out
        // and one result suits both the tax and the CFOP pages. The order makes the choice
        // repeatable. Fewer than two codes may come back, which the first test asserts against.
        QSqlQuery q(database());
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT CDCLASFISC FROM CLASFISC WHERE CDCLASFISC NOT IN (SELECT CDCLASFISC FROM "
            "DADOSFISCNCM) AND CDCLASFISC NOT IN (SELECT CDCLASFISC FROM CFOPREGRANCM) ORDER BY "
            "CDCLASFISC")));
        QStringList codes;
        while (codes.size() < 2 && q.next())
            codes.append(q.value(0).toString());
        return codes;
    }
    // The rule's records of the NCM in `table`, with `also` as a further condition.
    static int recordsOf(const char *table, const QString &code, const char *also = "")
    {
        // `also` is pasted straight after the closing quote, so it has to start with a space and
        // AND.
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDREGRAFISC = '0000000001' "
                                    "AND CDCLASFISC = '%2'%3")
                         .arg(QLatin1String(table), code, QLatin1String(also)));
    }

    // Keeps only the copy and exclusion methods, in call order, and drops the loads around them.
    // Comparing the result with a one-element list therefore also proves that the bulk call was
    // made just once.
    QStringList bulkCalls() const
    {
        QStringList methods;
        for (const QString &m : calls.methods()) {
            if (m.startsWith(u"setReplica") || m.startsWith(u"setExclusao"))
                methods.append(m);
        }
        return methods;
    }
    QStringList busyTexts() const
    {
        QStringList texts;
        for (const auto &e : interaction.entries(Kind::BusyOn))
            texts.append(e.text);
        return texts;
    }
    // The confirmation question is a message box too, so when no result message follows it, this
    // returns the question's text. The refusal test relies on that.
    QString finalMessage() const
    {
        const auto boxes = interaction.entries(Kind::MsgBox);
        return boxes.isEmpty() ? QString() : boxes.last().text;
    }

    // Runs the item with the picker answered by `codes` and the question by yes.
    void runOnCodes(QAction *item, const QStringList &codes)
    {
        // Both answers are queued before the trigger because the dialogs open while the action
        // runs.
        interaction.chooseKeys(codes);
        interaction.answerButton(frame::MsgResult::Yes);
        item->trigger();
        settle();
    }

    CallLog calls;

private:
    QString m_lastSequence;
    QString m_ruleActive;
};

// Three codes are picked, of which one already has a record: two copies must be made, and the
// message must report "Registros incluídos: 2." and "1 (22030000)" for the skipped one.
TEST_F(NcmOperationsTest, InclusionFromTheNcmPageCopiesToTheChosenCodesAndSaysWhatItSkipped)
{
    show(Page::Ncm);
    // The copy is taken from the record the list is positioned on, so the source has to be located
    // first.
    ASSERT_TRUE(
        form->cdsImpostoNCM->locate(QStringLiteral("CDCLASFISC"), QString::fromLatin1(kSource)));
    const QStringList codes = freeCodes();
    ASSERT_EQ(codes.size(), 2);
    // The existing code sits between the two free ones, so skipping it must not end the copying
    // early.
    interaction.chooseKeys({codes.at(0), QString::fromLatin1(kSource), codes.at(1)});
    interaction.answerButton(frame::MsgResult::Yes);
    form->mnuInclusaoMenuNCM->trigger();
    settle();

    EXPECT_TRUE(interaction.unexpected().isEmpty())
        << qPrintable(interaction.unexpected().join(u'\n'));
    EXPECT_EQ(bulkCalls(), QStringList{QStringLiteral("setReplicaImpostoNCM")});
    for (const QString &code : codes)
        EXPECT_EQ(recordsOf("DADOSFISCNCM", code), 1) << qPrintable(code);
    EXPECT_TRUE(busyTexts().contains(QStringLiteral(
        "Replicando o registro para as Classificações Fiscais (NCM) escolhidas...")));
    // Back at zero, each busy notice that was switched on has been switched off again.
    EXPECT_EQ(interaction.busyDepth(), 0);
    const QString shown = finalMessage();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Operação realizada com sucesso.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Registros incluídos: 2.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("1 (%1)").arg(QLatin1String(kSource))))
        << qPrintable(shown);
    // The bulk call must not be the last one recorded. An absent method would give index -1 and
    // pass too, but the check of bulkCalls() above already proves it is there.
    const QStringList methods = calls.methods();
    EXPECT_LT(methods.indexOf(QStringLiteral("setReplicaImpostoNCM")), methods.size() - 1)
        << "the refresh after OK reloads from the server: " << qPrintable(methods.join(u' '));
}

// This page offers a picker for a single row, answered by position instead of by key, and copies
// through a different server method.
TEST_F(NcmOperationsTest, InclusionFromTheProductPageCopiesThePickedNcm)
{
    show(Page::Product);
    ASSERT_FALSE(form->cdsImpostoProduto->isEmpty());
    // The picker's rows are the NCM table in code order; the first code without a record.
    const QString code = freeCodes().value(0);
    // The number of smaller codes is the zero-based row of the wanted one: with three codes before
    // it, it stands in row 3.
    const int row =
        count(QStringLiteral("SELECT COUNT(*) FROM CLASFISC WHERE CDCLASFISC < '%1'").arg(code));
    interaction.chooseRow(row);
    interaction.answerButton(frame::MsgResult::Yes);
    form->mnuInclusaoMenuNCM->trigger();
    settle();
    EXPECT_TRUE(interaction.unexpected().isEmpty())
        << qPrintable(interaction.unexpected().join(u'\n'));
    EXPECT_EQ(bulkCalls(), QStringList{QStringLiteral("setReplicaNCM")});
    // Confirms that the computed row really hit the intended code.
    EXPECT_EQ(form->cdsClasFisc->fieldValue(QStringLiteral("CDCLASFISC")).toString(), code);
    EXPECT_EQ(recordsOf("DADOSFISCNCM", code), 1) << qPrintable(code);
    EXPECT_TRUE(finalMessage().contains(QStringLiteral("Registros incluídos: 1.")));
}

// A copy made by inclusion, removed by exclusion, on each page with NCM records.
TEST_F(NcmOperationsTest, ExclusionRemovesWhatInclusionCopiedOnEachNcmPage)
{
    struct Case
    {
        const char *what;
        Page page;
        const char *method;
        const char *table;
        // Narrows the tax records to tax 01, the one SetUp put on screen; the CFOP records need no
        // such condition.
        const char *also;
    };
    const Case cases[] = {
        {"CFOP por NCM", Page::CfopNcm, "setExclusaoNCMCFOP", "CFOPREGRANCM", ""},
        {"imposto por NCM", Page::Ncm, "setExclusaoNCMImposto", "DADOSFISCNCM",
         " AND CDIMPOSTO = '01'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Asked anew in each round; the copy made in a round is removed in that same round, so the
        // code is free again for the next.
        const QString code = freeCodes().value(0);
        show(c.page);
        runOnCodes(form->mnuInclusaoMenuNCM, {code});
        // Fatal, since without the copy the exclusion below would have nothing to remove.
        ASSERT_EQ(recordsOf(c.table, code, c.also), 1)
            << qPrintable(interaction.texts().join(u'\n'));
        // Drops the inclusion's traces, so the checks below see the exclusion alone.
        calls.clear();
        interaction.clear();
        // The button pops up the menu whose item runs the exclusion.
        ASSERT_TRUE(form->btnReplicarNCM->defaultAction()->menu()->actions().contains(
            form->mnuExclusaoNCMMenu));
        runOnCodes(form->mnuExclusaoNCMMenu, {code});
        EXPECT_TRUE(interaction.unexpected().isEmpty());
        EXPECT_EQ(bulkCalls(), QStringList{QString::fromLatin1(c.method)});
        EXPECT_EQ(recordsOf(c.table, code, c.also), 0);
        EXPECT_EQ(recordsOf(c.table, QString::fromLatin1(kSource), c.also), 1)
            << "the source's NCM was not chosen";
        EXPECT_TRUE(finalMessage().contains(QStringLiteral("Registros excluídos: 1.")))
            << qPrintable(finalMessage());
        EXPECT_TRUE(busyTexts().contains(QStringLiteral(
            "Excluindo os registros das Classificações Fiscais (NCM) escolhidas...")));
    }
}

// A closed picker, a refused confirmation, or a page without NCM records: no bulk call.
TEST_F(NcmOperationsTest, NothingIsSentWithoutAChoiceAndAConfirmation)
{
    struct Case
    {
        const char *what;
        Page page;
        std::function<void(testsupport::ScriptedInteraction &)> script;
        QAction *TfrmParamFiscCent::*item;
        // The only call expected: it fetches the codes, and nothing may follow it.
        const char *firstCall;
    };
    const QString code = freeCodes().value(0);
    const Case cases[] = {
        {"produto, sem escolha", Page::Product, [](auto &i) { i.cancelPick(); },
         &TfrmParamFiscCent::mnuInclusaoMenuNCM, "getClassFisc"},
        {"NCM, sem escolha", Page::Ncm, [](auto &i) { i.cancelPickMany(); },
         &TfrmParamFiscCent::mnuInclusaoMenuNCM, "getClassFiscLista"},
        {"NCM, não confirmada", Page::Ncm,
         [code](auto &i) {
             i.chooseKeys({code});
             i.answerButton(frame::MsgResult::No);
         },
         &TfrmParamFiscCent::mnuExclusaoNCMMenu, "getClassFiscLista"},
        {"padrão", Page::Default, [](auto &) {}, &TfrmParamFiscCent::mnuInclusaoMenuNCM,
         "getClassFiscLista"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        show(c.page);
        c.script(interaction);
        (form->*c.item)->trigger();
        settle();
        EXPECT_EQ(calls.methods(), QStringList{QString::fromLatin1(c.firstCall)});
        EXPECT_TRUE(interaction.unexpected().isEmpty());
        // No answer may be left over, which proves that the scripted dialogs did open.
        EXPECT_EQ(interaction.pendingAnswers(), 0);
        // Only the NCM page shows the picker for several codes: the product page uses the single
        // one, and the standard page shows none although the code list is fetched.
        EXPECT_EQ(interaction.entries(Kind::PickMany).size(), c.page == Page::Ncm ? 1 : 0);
    }
}

// The server cannot find the source record, so its error must reach the user, the busy notice must
// end and no success box may appear.
TEST_F(NcmOperationsTest, ServerRefusalIsShownWithoutSuccessMessage)
{
    show(Page::Ncm);
    ASSERT_TRUE(
        form->cdsImpostoNCM->locate(QStringLiteral("CDCLASFISC"), QString::fromLatin1(kSource)));
    // Someone else removed the record meanwhile (it comes back after the test).
    const QString sequence =
        form->cdsImpostoNCM->fieldValue(QStringLiteral("NRSEQDADOSFISC")).toString();
    const auto moved = [](const QString &from, const QString &to) {
        return QStringLiteral(
                   "UPDATE DADOSFISCNCM SET NRSEQDADOSFISC = '%2' WHERE "
                   "NRSEQDADOSFISC = '%1'")
            .arg(from, to);
    };
    // Changing the key instead of deleting keeps the row's data for the way back. The screen still
    // holds the old sequence and sends the server after a record that no longer has it.
    exec(moved(sequence, QStringLiteral("A000000000")));
    // Restores the key on any exit from the test body, hence before TearDown, whose text
    // comparison would count "A000000000" as lying above a sequence of digits.
    const auto back = qScopeGuard([&] { exec(moved(QStringLiteral("A000000000"), sequence)); });
    interaction.chooseKeys({freeCodes().value(0)});
    interaction.answerButton(frame::MsgResult::Yes);
    form->mnuInclusaoMenuNCM->trigger();
    settle();
    EXPECT_TRUE(lastError().contains(QStringLiteral("não foi encontrado")))
        << qPrintable(lastError());
    EXPECT_EQ(interaction.busyDepth(), 0);
    EXPECT_EQ(finalMessage(), QStringLiteral("Tem certeza que deseja replicar o registro "
                                             "posicionado para a Classificação Fiscal (NCM) "
                                             "escolhida?"))
        << "no success message after the confirmation";
}

}  // namespace
