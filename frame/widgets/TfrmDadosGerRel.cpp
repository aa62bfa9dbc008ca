/*
 * Builds the button row of a report-parameter form and passes its actions to one report runner
 * shared by the whole application. A click reaches a virtual handler, whose base version calls
 * runReport() with the action, the code and the named parameters. If no runner is installed, the
 * user gets an error text instead.
 */
#include "frame/widgets/TfrmDadosGerRel.h"

#include "frame/core/MensErro.h"
#include "frame/core/Settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace frame {

namespace {

// A function-local static is created on first use, so a runner can be installed before any form
// exists. It stays empty until setReportRunner() is called.
TfrmDadosGerRel::ReportRunner &installedRunner()
{
    static TfrmDadosGerRel::ReportRunner runner;
    return runner;
}

}  // namespace

TfrmDadosGerRel::TfrmDadosGerRel(const QString &name, QWidget *parent) : DialogForm(name, parent)
{
    lblCodRel = new QLabel(panBotoes);
    lblCodRel->setObjectName(u"lblCodRel"_s);
    buttonLayout->insertWidget(1, lblCodRel);
    sbtFechar = addCloseButton(u"sbtFechar"_s, u"Fechar"_s);
    // The lambdas call the handlers at click time, so a derived form's override is the one that
    // runs.
    sbtImprimir = addButton(
        u"sbtImprimir"_s, u"Imprimir"_s, u"Imprimir"_s, [this] { sbtImprimirClick(); },
        QKeySequence::Print);
    sbtVisualizar = addButton(u"sbtVisualizar"_s, u"Visualizar"_s, u"Visualizar"_s,
                              [this] { sbtVisualizarClick(); });
    sbtSalvarComo = addButton(u"sbtSalvarComo"_s, u"Salvar como"_s, u"Salvar como"_s,
                              [this] { sbtSalvarComoClick(); });
    sbtEditarRel = addButton(u"sbtEditarRel"_s, u"Editar relatório"_s, u"Editar relatório"_s,
                             [this] { sbtEditarRelClick(); });
}

QString TfrmDadosGerRel::reportCode() const
{
    // The label is the only store of the code; whatever it shows is what the runner receives.
    return lblCodRel->text();
}

void TfrmDadosGerRel::setReportCode(const QString &code)
{
    lblCodRel->setText(code);
}

void TfrmDadosGerRel::setReportRunner(ReportRunner runner)
{
    installedRunner() = std::move(runner);
}

void TfrmDadosGerRel::runReport(ReportAction action)
{
    if (installedRunner()) {
        installedRunner()(*this, action, reportCode(), reportParameters());
        return;
    }
    const QString folder = Settings::text(u"reports/dir"_s, u"reports"_s);
    // The catalogue text has two '%s' slots: the report code, then the folder.
    QString text = msgPadrao.Msg(u"Arq_Rel_Err"_s);
    for (const QString &value : {reportCode(), folder}) {
        // Fills the first slot still left, so the list order decides which value goes where. A
        // text with a single slot gets only the report code.
        const qsizetype at = text.indexOf(u"%s"_s);
        if (at >= 0)
            text.replace(at, 2, value);
    }
    MensErro(text, true);
}

}  // namespace frame
