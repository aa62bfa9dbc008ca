/*
 * Runs the main screen once with nobody present and turns the outcome into an exit code. The
 * session brings up services, window, package and main screen in that order, and the event loop is
 * then pumped until the filter is confirmed, an error is noted or time runs out. Record counts are
 * read from lists found by object name, while the interaction object supplies the errors and
 * confirmations that decide between 0 and 1.
 */
#include "host/SmokeRun.h"

#include "host/HostSession.h"
#include "host/SmokeInteraction.h"

#include "frame/core/RecordSet.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

namespace host {

namespace {

constexpr int kLoadTimeoutMs = 60000;

QWidget *findScreen(const QString &name)
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

int count(QWidget *screen, const QString &recordSet)
{
    const auto *set = screen->findChild<frame::RecordSet *>(recordSet);
    // A list that is missing and one that is closed end in the same exception, which runSmoke
    // turns into exit code 1.
    if (!set || !set->isActive())
        throw std::runtime_error(
            QStringLiteral("a lista %1 não foi carregada.").arg(recordSet).toStdString());
    return set->recordCount();
}

// The filter opens on the main screen's first activation, which the window system
// delivers through the event loop.
void waitForFilter(const SmokeInteraction &interaction)
{
    // The 60 seconds are tested only between passes, so a handler that blocks can overrun them.
    QDeadlineTimer deadline(kLoadTimeoutMs);
    while (interaction.filterConfirmations() == 0 && interaction.errors().isEmpty() &&
           !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

int fail(const QString &reason)
{
    std::fprintf(stderr, "smoke: falhou: %s\n", reason.toUtf8().constData());
    return 1;
}

}  // namespace

int runSmoke(HostSession &session, const SmokeInteraction &interaction)
{
    try {
        session.startServices();
        session.window().show();
        session.loadPackage();
        session.openMainScreen();
        // A timeout returns normally too; the checks that follow tell the causes apart.
        waitForFilter(interaction);
        if (!interaction.errors().isEmpty())
            return fail(interaction.errors().join(QLatin1Char(' ')));
        QWidget *screen = findScreen(QStringLiteral("frmParamFiscCent"));
        if (!screen)
            return fail(QStringLiteral("a tela principal não abriu."));
        if (interaction.filterConfirmations() == 0)
            return fail(QStringLiteral("o filtro de regras não foi aberto."));
        const int rules = count(screen, QStringLiteral("cdsRegra"));
        const int cfops = count(screen, QStringLiteral("cdsCadastroCFOP"));
        const int cst = count(screen, QStringLiteral("cdsParamCST"));
        std::printf("smoke: %d regras carregadas (%d CFOP, %d parâmetros de CST, servidor %s)\n",
                    rules, cfops, cst, session.serverAddress().toUtf8().constData());
        std::fflush(stdout);
        session.shutdown();
        // Errors noted during shutdown still fail the run, although the counts are already
        // printed.
        return interaction.errors().isEmpty() ? 0 : fail(interaction.errors().join(u' '));
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

}  // namespace host
