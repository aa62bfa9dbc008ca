#include "TaxScreen.h"

#include "frame/core/NetConnection.h"
#include "frame/widgets/PageControl.h"
#include "tests/package_pages/CallLog.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

// "Operação por NCM" through the real main screen on the demo data (rule 0000000001, its ICMS
// with an NCM record of 22030000, a product record and an NCM CFOP record of 22030000),
// answered by the scripted interaction.

namespace {

using Kind = testsupport::ScriptedInteraction::Kind;

const char *const kSource = "22030000";

class NcmOperationsTest : public TaxScreenTest
{
protected:
    void SetUp() override
    {
        TaxScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        showRule("0000000001");
        ASSERT_TRUE(showTax("01", "N"));
        calls.attach(form->netParamFiscCent);
    }

    enum class Page { Default, Ncm, Product, CfopNcm };
    void show(Page page)
    {
        if (page == Page::CfopNcm) {
            form->pgcDadosFiscais->setActivePage(form->tshCFOP);
            form->pgcCFOP->setActivePage(form->tshNCMCFOP);
        } else {
            form->pgcDadosFiscais->setActivePage(form->tshImpostoPrincipal);
            form->pgcImposto->setActivePage(page == Page::Ncm       ? form->tshNCM
                                            : page == Page::Product ? form->tshImpostoProduto
                                                                    : form->tshImpostoPadrao);
        }
        settle();
        calls.clear();
        interaction.clear();
    }

    // Two NCM codes of the reference table the rule has no record of.
    static QStringList freeCodes()
    {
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
    static int recordsOf(const char *table, const QString &code)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDREGRAFISC = '0000000001' "
                                    "AND CDCLASFISC = '%2'")
                         .arg(QLatin1String(table), code));
    }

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
    QString finalMessage() const
    {
        const auto boxes = interaction.entries(Kind::MsgBox);
        return boxes.isEmpty() ? QString() : boxes.last().text;
    }

    CallLog calls;
};

TEST_F(NcmOperationsTest, InclusionFromTheNcmPageCopiesToTheChosenCodesAndSaysWhatItSkipped)
{
    show(Page::Ncm);
    ASSERT_TRUE(
        form->cdsImpostoNCM->locate(QStringLiteral("CDCLASFISC"), QString::fromLatin1(kSource)));
    const QStringList codes = freeCodes();
    ASSERT_EQ(codes.size(), 2);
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
    EXPECT_EQ(interaction.busyDepth(), 0);
    const QString shown = finalMessage();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Operação realizada com sucesso.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Registros incluídos: 2.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("1 (%1)").arg(QLatin1String(kSource))))
        << qPrintable(shown);
    EXPECT_TRUE(calls.methods().contains(QStringLiteral("getImpostoNCM")) ||
                calls.methods().contains(QStringLiteral("getImpostoGeral")))
        << "the refresh after OK reloads the records";
}

TEST_F(NcmOperationsTest, InclusionFromTheProductPageCopiesThePickedNcm)
{
    show(Page::Product);
    ASSERT_FALSE(form->cdsImpostoProduto->isEmpty());
    interaction.chooseRow(0);
    interaction.answerButton(frame::MsgResult::Yes);
    form->mnuInclusaoMenuNCM->trigger();
    settle();
    EXPECT_TRUE(interaction.unexpected().isEmpty())
        << qPrintable(interaction.unexpected().join(u'\n'));
    EXPECT_EQ(bulkCalls(), QStringList{QStringLiteral("setReplicaNCM")});
    const QString picked = form->cdsClasFisc->fieldValue(QStringLiteral("CDCLASFISC")).toString();
    EXPECT_EQ(recordsOf("DADOSFISCNCM", picked), 1) << qPrintable(picked);
    EXPECT_TRUE(finalMessage().contains(QStringLiteral("Registros incluídos: 1.")));
}

TEST_F(NcmOperationsTest, ExclusionFromTheButtonOnEachNcmPage)
{
    struct Case
    {
        const char *what;
        Page page;
        const char *method;
        const char *table;
    };
    const Case cases[] = {
        {"CFOP por NCM", Page::CfopNcm, "setExclusaoNCMCFOP", "CFOPREGRANCM"},
        {"imposto por NCM", Page::Ncm, "setExclusaoNCMImposto", "DADOSFISCNCM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(recordsOf(c.table, QString::fromLatin1(kSource)), 0);
        show(c.page);
        interaction.chooseKeys({QString::fromLatin1(kSource)});
        interaction.answerButton(frame::MsgResult::Yes);
        // The button pops up the menu whose item runs the exclusion.
        ASSERT_TRUE(form->btnReplicarNCM->defaultAction()->menu()->actions().contains(
            form->mnuExclusaoNCMMenu));
        form->mnuExclusaoNCMMenu->trigger();
        settle();
        EXPECT_TRUE(interaction.unexpected().isEmpty());
        EXPECT_EQ(bulkCalls(), QStringList{QString::fromLatin1(c.method)});
        EXPECT_EQ(recordsOf(c.table, QString::fromLatin1(kSource)), 0);
        EXPECT_TRUE(finalMessage().contains(QStringLiteral("Registros excluídos: 1.")))
            << qPrintable(finalMessage());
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
        EXPECT_EQ(interaction.pendingAnswers(), 0);
        EXPECT_EQ(interaction.entries(Kind::PickMany).size(), c.page == Page::Ncm ? 1 : 0);
    }
}

TEST_F(NcmOperationsTest, ServerRefusalIsShownWithoutSuccessMessage)
{
    show(Page::Ncm);
    ASSERT_TRUE(
        form->cdsImpostoNCM->locate(QStringLiteral("CDCLASFISC"), QString::fromLatin1(kSource)));
    // Someone else removed the record meanwhile.
    exec(
        QStringLiteral("DELETE FROM DADOSFISCNCM WHERE CDREGRAFISC = '0000000001' AND "
                       "CDCLASFISC = '22030000' AND CDIMPOSTO = '01'"));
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
