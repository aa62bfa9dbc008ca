// A rule list longer than one page: its first rows show at once, the rest follows from the
// event loop, and whatever needs the whole list (locate, find, edits) waits for it.
#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/Dispatch.h"
#include "frame/core/Interaction.h"
#include "frame/core/PagedLoad.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "rules/Cli_vtr80907.h"
#include "rules/TfrmFiltroRegraFiscal.h"
#include "rules/TfrmParamFiscCent.h"
#include "tests/support/ServerFixture.h"

#include <QAction>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using Kind = testsupport::ScriptedInteraction::Kind;

namespace {

// More than two pages of the loader: the first, one of twice its size, and part of a third.
constexpr int kAddedRules = frame::PagedLoad::kFirstPage * 3 + 123;

class LongRuleListTest : public PackageTest
{
protected:
    static void SetUpTestSuite()
    {
        PackageTest::SetUpTestSuite();
        QSqlDatabase db = database();
        ASSERT_TRUE(db.transaction());
        QSqlQuery insert(db);
        ASSERT_TRUE(insert.prepare(
            u"INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC, CDGRUPIMPOSTO, "
            u"DTVALREGRAFISC, IDUTGRUPOFISCAL, DSMENSREGRAFISC, IDATIVREGRAFISC) "
            u"VALUES (?, ?, '0000000001', '2026-01-01T00:00:00.000', 'N', NULL, 'N')"_s));
        for (int i = 0; i < kAddedRules; ++i) {
            insert.addBindValue(QString::number(8000000000LL + i));
            insert.addBindValue(u"Regra longa %1"_s.arg(i));
            ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        }
        ASSERT_TRUE(db.commit());
    }

    void SetUp() override
    {
        PackageTest::SetUp();
        form = openMainScreen(interaction);
        ASSERT_TRUE(form);
        ASSERT_TRUE(waitForWholeList());
        interaction.clear();
    }

    void TearDown() override
    {
        if (form)
            form->cdsRegra->cancel();
        PackageTest::TearDown();
    }

    // The rule codes the server lists, in order.
    static QStringList serverCodes()
    {
        testsupport::RawClient client(serverPort(),
                                      QByteArrayLiteral("token-dos-testes-do-pacote"));
        const frame::rpc::Reply reply = client.call(u"GetRegra"_s, {u"T"_s, QString()});
        EXPECT_TRUE(reply.ok) << reply.message.toStdString();
        QStringList codes;
        for (const frame::Row &row : reply.result.toPacket().rows)
            codes << row.first().toString();
        return codes;
    }

    QStringList screenCodes() const
    {
        frame::RecordSet &rules = *form->cdsRegra;
        QStringList codes;
        for (int row = 0; row < rules.recordCount(); ++row)
            codes << rules.cellAt(row, 0).toString();
        return codes;
    }

    // The filter confirmed again, as the refresh action does: the first page is in when it
    // returns, the rest is still to come.
    void reloadRules()
    {
        Cli_vtr80907::unit().frmFiltroRegraFiscal->sbtConfirmaClick();
        ASSERT_EQ(form->cdsRegra->recordCount(), frame::PagedLoad::kFirstPage);
    }

    bool waitForWholeList() const
    {
        const int total = int(serverCodes().size());
        return QTest::qWaitFor([&] { return form->cdsRegra->recordCount() == total; }, 20000);
    }

    QPointer<TfrmParamFiscCent> form;
};

TEST_F(LongRuleListTest, TheFirstRowsShowBeforeTheRestWhichFollowsInOrder)
{
    const QStringList all = serverCodes();
    ASSERT_GT(all.size(), 2 * frame::PagedLoad::kFirstPage);
    reloadRules();
    EXPECT_EQ(form->dbgPadrao->model()->rowCount(), frame::PagedLoad::kFirstPage);
    EXPECT_EQ(screenCodes(), all.mid(0, frame::PagedLoad::kFirstPage));
    EXPECT_EQ(form->cdsRegra->recNo(), 1);
    // The first rule's taxes were loaded by the load's after-scroll, as for a whole list.
    EXPECT_EQ(form->cdsImposto->fieldText(u"CDREGRAFISC"_s), all.first());

    // The user moves while the rest arrives: the row stays theirs.
    form->cdsRegra->setRecNo(3);
    ASSERT_TRUE(waitForWholeList());
    EXPECT_EQ(screenCodes(), all);
    EXPECT_EQ(form->dbgPadrao->model()->rowCount(), all.size());
    EXPECT_EQ(form->cdsRegra->recNo(), 3);
    EXPECT_EQ(form->cdsRegra->fieldText(u"CDREGRAFISC"_s), all.at(2));
    EXPECT_EQ(interaction.busyDepth(), 0);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(LongRuleListTest, WhatNeedsTheWholeListReadsTheRestFirst)
{
    const QStringList all = serverCodes();
    struct Case
    {
        const char *name;
        std::function<void()> action;
        int currentIndex;  // where the list stands after it
    };
    const Case cases[] = {
        {"locate the last rule",
         [&] { EXPECT_TRUE(form->cdsRegra->locate(u"CDREGRAFISC"_s, all.last())); },
         int(all.size()) - 1},
        {"find on the toolbar",
         [&] {
             form->dbgPadrao->setFocus();
             interaction.chooseRow(int(all.size()) - 2);
             form->mnuProcurar->trigger();
             EXPECT_EQ(interaction.entries(Kind::Find).size(), 1);
         },
         int(all.size()) - 2},
        {"edit the current rule",
         [&] {
             EXPECT_TRUE(frame::guarded(u"teste"_s, [&] { form->cdsRegra->edit(); }));
             EXPECT_EQ(form->cdsRegra->state(), u"edit"_s);
             form->cdsRegra->cancel();
         },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reloadRules();
        interaction.clear();
        c.action();  // no event loop turn between the reload and the action
        EXPECT_EQ(screenCodes(), all);
        EXPECT_EQ(form->cdsRegra->currentIndex(), c.currentIndex);
        EXPECT_EQ(interaction.busyDepth(), 0);
        EXPECT_TRUE(interaction.unexpected().isEmpty());
    }
}

// A rule saved while the list is still arriving is saved as ever, and the list ends whole.
TEST_F(LongRuleListTest, ARuleEditedWhileTheListArrivesIsSaved)
{
    reloadRules();
    frame::RecordSet &rules = *form->cdsRegra;
    rules.setRecNo(2);
    const QString code = rules.fieldText(u"CDREGRAFISC"_s);
    ASSERT_TRUE(frame::guarded(u"teste"_s, [&] {
        rules.edit();
        rules.setFieldText(u"NMREGRAFISC"_s, u"Nome novo"_s);
        rules.post();
    })) << interaction.texts().join(u'\n').toStdString();
    EXPECT_EQ(rules.changeCount(), 0);
    EXPECT_EQ(screenCodes(), serverCodes());
    EXPECT_EQ(rules.fieldText(u"CDREGRAFISC"_s), code);
    testsupport::RawClient client(serverPort(), QByteArrayLiteral("token-dos-testes-do-pacote"));
    const frame::rpc::Reply stored = client.call(u"GetRegra"_s, {code, QString()});
    ASSERT_TRUE(stored.ok);
    EXPECT_EQ(stored.result.toPacket().rows.value(0).value(1).toString(), u"Nome novo"_s);
}

// While a modal window runs its own event loop, the pages wait: the rows under a question
// or a dialog do not change until it is answered.
TEST_F(LongRuleListTest, NoPageArrivesWhileAModalWindowIsOpen)
{
    reloadRules();
    QList<int> seen;
    interaction.answerModal([&](QWidget *) {
        for (int turn = 0; turn < 5; ++turn) {
            QTest::qWait(40);  // the dialog's own loop turns, as exec() would
            seen << form->cdsRegra->recordCount();
        }
        return 1;
    });
    QWidget dialog;
    frame::Interaction::instance().execModal(&dialog);
    EXPECT_EQ(seen, QList<int>(5, frame::PagedLoad::kFirstPage));
    ASSERT_TRUE(waitForWholeList());
    EXPECT_EQ(screenCodes(), serverCodes());
}

// Confirming the filter again while pages are still to come starts over: no rule twice.
TEST_F(LongRuleListTest, ANewLoadDropsThePagesOfTheOldOne)
{
    reloadRules();
    QTest::qWait(0);
    reloadRules();
    ASSERT_TRUE(waitForWholeList());
    QTest::qWait(100);  // a page of the old load would have come by now
    EXPECT_EQ(screenCodes(), serverCodes());
}

}  // namespace
