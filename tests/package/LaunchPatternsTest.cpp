/*
 * Drives the package's exported launch functions and checks whether a call creates a screen,
 * brings back the one that exists, shows it modally or releases it. A test queues a callback with
 * answerModal() and then launches; the callback runs while the dialog is shown, so what holds only
 * during the show is copied there into locals and asserted once the launcher has returned. The
 * units keep the created flags and form pointers that are compared, and the interaction log
 * supplies the shows, messages and cursor changes. Checks on a released form need settle() first,
 * because deferred deletes wait until it runs.
 */
#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "bindings/Cli_vtr80901.h"
#include "bindings/Cli_vtr80911.h"
#include "bindings/TfrmVinculoFiscalRegra.h"
#include "copyexport/Cli_vtr80914.h"
#include "frame/launch/HostWindow.h"
#include "package/Exports.h"
#include "registries/Cli_vtr80905.h"
#include "registries/Cli_vtr80906.h"
#include "registries/Cli_vtr80908.h"
#include "registries/Cli_vtr80909.h"
#include "registries/Cli_vtr80915.h"
#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "rules/TfrmFiltroRegraFiscal.h"
#include "rules/TfrmParamFiscCent.h"
#include "verification/Cli_vtr80902.h"
#include "verification/Cli_vtr80903.h"
#include "verification/TfrmErroRegraFiscal.h"
#include "verification/TfrmPreviaRegraFiscal.h"
#include "verification/TfrmVerificaRegraFiscal.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>

using Kind = testsupport::ScriptedInteraction::Kind;
using frame::launch::frameOf;

namespace {

// Counts the modal entries logged since the test began. The log adds up over launches, so an
// expected value is a running total: two launches that both show the dialog give 2.
int modalShows(const testsupport::ScriptedInteraction &interaction)
{
    return int(interaction.entries(Kind::Modal).size());
}

}  // namespace

TEST_F(PackageTest, IniProcAgainShowsTheSameScreenRestored)
{
    // The helper has already called IniProc once and confirmed the filter, which accounts for the
    // single modal show expected at the end.
    QPointer<TfrmParamFiscCent> form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    // Both states are tried because the launcher has to undo either one; each pass starts from the
    // normal state the pass before it verified.
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        frameOf(form)->setWindowState(state);
        IniProc();
        settle();
        EXPECT_EQ(Cli_vtr80900::unit().frmParamFiscCent, form.data());
        // Masking leaves just the two bits of interest, so an unrelated bit such as
        // Qt::WindowActive cannot fail the comparison with Qt::WindowNoState.
        EXPECT_EQ(frameOf(form)->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized),
                  Qt::WindowNoState);
        EXPECT_TRUE(form->isVisible());
    }
    // IniProc has run three times by now, once in the helper and twice in the loop, and the MDI
    // area must still hold one child window.
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    // Coming back to the screen is no first activation: the filter opened once.
    EXPECT_EQ(modalShows(interaction), 1);
    EXPECT_TRUE(interaction.unexpected().isEmpty())
        << interaction.unexpected().join(u'\n').toStdString();
}

TEST_F(PackageTest, MainScreenDoesNotOpenWhenTheServerIsUnreachable)
{
    // Replaces the address that SetUp stored, and must come before IniProc so that the launch
    // meets a port where nothing listens.
    pointAtClosedPort();
    IniProc();
    settle();
    EXPECT_TRUE(Cli_vtr80900::unit().frmParamFiscCent.isNull());
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    const auto messages = interaction.entries(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().icon, frame::Interaction::Icon::Error);
    EXPECT_FALSE(messages.first().text.trimmed().isEmpty());
    // The indicator of the connect (kind 0) went, and so did the wait cursor.
    const auto busy = interaction.entries(Kind::BusyOn);
    // The log keeps the start of an indicator after it has ended. One entry together with a depth
    // of 0 therefore means that it was shown once and taken down again.
    ASSERT_EQ(busy.size(), 1);
    EXPECT_EQ(busy.first().code, 0);
    EXPECT_EQ(interaction.busyDepth(), 0);
    EXPECT_FALSE(interaction.waitCursor());
    EXPECT_EQ(modalShows(interaction), 0);

    // Once the server is there, the same launcher opens the screen.
    pointAtServer();
    // The failed launch must leave nothing behind that blocks a second one. The helper queues its
    // own filter answer, so the dialog is confirmed this time.
    EXPECT_NE(openMainScreen(interaction), nullptr);
}

TEST_F(PackageTest, FilterKeepsItsInstanceAndTypedValuesBetweenLaunches)
{
    QPointer<QWidget> first;
    bool cursorDuringShow = false;
    interaction.answerModal([&](QWidget *form) {
        first = form;
        // Sampled inside the callback, since the wait cursor is expected to be gone by the time
        // the launcher returns.
        cursorDuringShow = interaction.waitCursor();
        child<QLineEdit>(form, "edtCdImposto")->setText(QStringLiteral("01"));
        child<QToolButton>(form, "sbtCancela")->click();
        return 0;
    });
    CriaFiltroRegraFiscal();
    settle();
    // A QPointer turns null when its object is destroyed. Being set here, after settle() ran the
    // deferred deletes, it shows that the cancelled dialog outlived its close.
    ASSERT_TRUE(first);
    EXPECT_TRUE(cursorDuringShow);
    EXPECT_FALSE(interaction.waitCursor());
    // The flag follows the show and not the instance: it is false after the cancel although the
    // form still exists, and true again inside the second show.
    EXPECT_FALSE(Cli_vtr80907::unit().boFiltroCriado);

    QString typedBefore;
    interaction.answerModal([&](QWidget *form) {
        EXPECT_EQ(form, first.data());
        EXPECT_TRUE(Cli_vtr80907::unit().boFiltroCriado);
        // The first launch typed "01" and then cancelled. Finding it here means that neither the
        // cancel nor the new launch resets the fields.
        typedBefore = child<QLineEdit>(form, "edtCdImposto")->text();
        form->close();
        return 0;
    });
    CriaFiltroRegraFiscal();
    EXPECT_EQ(typedBefore, QStringLiteral("01"));
    EXPECT_EQ(modalShows(interaction), 2);
}

TEST_F(PackageTest, FilterConfirmedWithoutMainScreenSaysSoAndStaysOpen)
{
    // The callback clicks and returns without closing the form itself, so the flag checked at the
    // end tells whether the confirmation closed it.
    interaction.answerModal([](QWidget *form) {
        child<QToolButton>(form, "sbtConfirma")->click();
        return 0;
    });
    CriaFiltroRegraFiscal();
    const auto messages = interaction.entries(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().text.contains(QStringLiteral("não está aberta")));
    // The confirmation failed before its end: the dialog did not close.
    EXPECT_TRUE(Cli_vtr80907::unit().boFiltroCriado);
}

TEST_F(PackageTest, PreviewIsCreatedOnceAndShownModallyEveryTime)
{
    QList<QWidget *> shown;
    for (int i = 0; i < 2; ++i) {
        interaction.answerModal([&](QWidget *form) {
            shown << form;
            form->close();
            return 0;
        });
        CriaPreviaRegraFiscal();
        settle();
    }
    // Guards the two index accesses below, as the list stays shorter if a launch did not show the
    // form.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], shown[1]);
    // Read after two closes and two settle() calls, so a live pointer means that closing this
    // screen does not destroy it.
    QPointer<TfrmPreviaRegraFiscal> kept = Cli_vtr80903::unit().frmPreviaRegraFiscal;
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(PackageTest, BindingScreenIsCreatedAnewAndFilledFromTheRuleEachTime)
{
    struct Launch
    {
        const char *code, *name, *date;
    };
    // The second date carries a time part, to show that the launcher accepts both forms. Names
    // hold accented letters and are decoded as UTF-8 in the comparison, while codes and dates are
    // plain ASCII.
    const Launch launches[] = {{"0000000001", "Regra de saída", "2026-01-01"},
                               {"0000000002", "Regra de entrada", "2026-03-15T00:00:00"}};
    QList<QPointer<QWidget>> instances;
    for (const Launch &launch : launches) {
        QString code, name;
        QDate date;
        interaction.answerModal([&](QWidget *form) {
            // Stored as a QPointer and not as a raw address, because a new form may be allocated
            // where the released one was; equal addresses would prove nothing.
            instances << QPointer<QWidget>(form);
            code = child<QLineEdit>(form, "edtRegra")->text();
            name = child<QLineEdit>(form, "edtNmRegra")->text();
            date = child<QDateEdit>(form, "depDTIniValid")->date();
            form->close();
            return 0;
        });
        CriaVinculoFiscalRegra(launch.code, launch.name, launch.date);
        settle();
        EXPECT_EQ(code, QString::fromLatin1(launch.code));
        EXPECT_EQ(name, QString::fromUtf8(launch.name));
        // left(10) cuts "2026-03-15T00:00:00" to "2026-03-15", which Qt::ISODate parses as a date;
        // the first row is ten characters long already.
        EXPECT_EQ(date, QDate::fromString(QString::fromLatin1(launch.date).left(10), Qt::ISODate));
        EXPECT_FALSE(Cli_vtr80901::unit().boIdCriado);
    }
    ASSERT_EQ(instances.size(), 2);
    // The closed screen was released: the second launch could not have reused it.
    EXPECT_TRUE(instances[0].isNull());
    EXPECT_TRUE(instances[1].isNull());
}

TEST_F(PackageTest, VerificationIsShownOnlyWhenItIsCreated)
{
    interaction.answerModal(0);  // returns without closing it
    CriaVerifRegraFiscal();
    QPointer<TfrmVerificaRegraFiscal> first = Cli_vtr80902::unit().frmVerificaRegraFiscal;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->windowFlags() & Qt::WindowMaximizeButtonHint);

    first->setWindowState(Qt::WindowMaximized);
    // No answer is queued for this call, because the screen still exists and the launcher must not
    // show it a second time; the modal count stays at 1.
    CriaVerifRegraFiscal();  // still created: only set back to normal
    EXPECT_EQ(modalShows(interaction), 1);
    EXPECT_FALSE(first->windowState() & Qt::WindowMaximized);

    first->close();
    // The close only schedules the release, so the deferred delete must run before the pointer is
    // checked.
    settle();
    EXPECT_TRUE(first.isNull());
    // With the old instance gone the launcher creates and shows a new one, which needs an answer
    // again. This one is not closed either, so the flag ends up true.
    interaction.answerModal(0);
    CriaVerifRegraFiscal();
    EXPECT_EQ(modalShows(interaction), 2);
    EXPECT_TRUE(Cli_vtr80902::unit().boIdCriado);
}

TEST_F(PackageTest, ErrorScreenShowsTheBlockedOperationWithoutTouchingTheCursor)
{
    QString text;
    QPointer<QWidget> shown;
    interaction.answerModal([&](QWidget *form) {
        shown = form;
        // Copied while the dialog is shown, since the form and its label are gone once the
        // launcher has returned and settle() has run.
        text = child<QLabel>(form, "lblErro")->text();
        return 0;
    });
    CriaErroRegraFiscal();
    settle();
    EXPECT_EQ(text, QStringLiteral("Operação bloqueada. Regra Fiscal possui inconsistências que "
                                   "impedem a sua ativação."));
    // The whole log is checked and not the current cursor, so a wait cursor switched on and off
    // again during the launch would fail too.
    EXPECT_TRUE(interaction.entries(Kind::WaitCursor).isEmpty());
    EXPECT_TRUE(shown.isNull());  // a new instance each time, released after its show
}

namespace {

// One launcher and how to observe it. The flag is reached through a function, so it is read at the
// moment of the check and not when the table is built. Both members are plain function pointers,
// which a lambda without captures converts to; that is how a launcher with an argument fits in.
struct ScreenRow
{
    const char *name;  // the screen's objectName
    void (*launch)();
    bool &(*created)();
};

}  // namespace

TEST_F(PackageTest, RegistryScreensAreSingleChildWindowsOfTheHost)
{
    const ScreenRow rows[] = {
        {"frmCadFiscalFornecedor", &CriaCadFiscalFornecedor,
         []() -> bool & { return Cli_vtr80905::unit().boIdCriado; }},
        {"frmCadFiscCliente", &CriaCadFiscalCliente,
         []() -> bool & { return Cli_vtr80906::unit().boIdCriado; }},
        {"frmDadosFiscImposto", &CriaCadFiscalImposto,
         []() -> bool & { return Cli_vtr80908::unit().boIdCriado; }},
        {"frmCSTImposto", &CriaCSTImposto,
         []() -> bool & { return Cli_vtr80909::unit().boIdCriado; }},
    };
    QMdiArea *mdi = window->mdiArea();
    for (const ScreenRow &row : rows) {
        SCOPED_TRACE(row.name);
        row.launch();
        // Launched twice before events run: the second call must find the first screen and add no
        // window, so the list below holds one.
        row.launch();
        settle();
        ASSERT_EQ(mdi->subWindowList().size(), 1);
        QPointer<QWidget> form = mdi->subWindowList().first()->widget();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->objectName(), QString::fromLatin1(row.name));
        EXPECT_TRUE(row.created());
        EXPECT_TRUE(interaction.entries(Kind::Modal).isEmpty());

        form->close();
        settle();
        EXPECT_FALSE(row.created());
        EXPECT_TRUE(form.isNull());
        // An empty area is also the precondition of the next row, which again expects exactly one
        // child window.
        EXPECT_TRUE(mdi->subWindowList().isEmpty());
    }
    EXPECT_FALSE(interaction.waitCursor());
}

TEST_F(PackageTest, ModalScreensWithAFlagHoldItWhileShownAndAreReleasedOnClose)
{
    const ScreenRow rows[] = {
        {"frmRelVinculoFiscalRegra", &CriaRelVinculoFiscalRegra,
         []() -> bool & { return Cli_vtr80911::unit().boIdCriado; }},
        {"frmAliqSimpNac", &CriaAliqSimpNac,
         []() -> bool & { return Cli_vtr80915::unit().boIdCriado; }},
        {"frmMsgRegraFisc", [] { CriaMsgRegraFisc("CN"); },
         []() -> bool & { return Cli_vtr80914::unit().boIdCriado; }},
    };
    for (const ScreenRow &row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<QWidget> shown;
        bool createdWhileShown = false, cursorWhileShown = false;
        interaction.answerModal([&](QWidget *form) {
            shown = form;
            // Flag and cursor are read before close(), because both are expected to fall back to
            // false by the time the launcher has returned.
            createdWhileShown = row.created();
            cursorWhileShown = interaction.waitCursor();
            form->close();
            return 0;
        });
        row.launch();
        settle();
        EXPECT_TRUE(shown.isNull());
        EXPECT_TRUE(createdWhileShown);
        EXPECT_TRUE(cursorWhileShown);
        EXPECT_FALSE(row.created());
        EXPECT_FALSE(interaction.waitCursor());
    }
    // The message editor keeps the context it was opened for.
    EXPECT_EQ(Cli_vtr80914::unit().stTela, QStringLiteral("CN"));
}
