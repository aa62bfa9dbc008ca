// The main screen offscreen against the real server on a database of a thousand rules:
// moving to the next rule with the "Imposto" page visible (tax list, the first tax's
// details of the three levels, column visibility), and switching the pages that load.

#include "frame/core/RecordSet.h"
#include "frame/core/Settings.h"
#include "frame/widgets/PageControl.h"
#include "frame/widgets/QtInteraction.h"
#include "package/Exports.h"
#include "rules/Cli_vtr80900.h"
#include "rules/PagesController.h"
#include "rules/TfrmFiltroRegraFiscal.h"
#include "rules/TfrmParamFiscCent.h"
#include "server/DatabaseSetup.h"
#include "support/BenchMain.h"
#include "support/BenchServer.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int RuleCount = 1000;
const QString kSourceRule = u"0000000001"_s;  // the demo's sales rule: taxes at every level

// Tables of a rule's data that are copied for every generated rule.
const char *const kRuleTables[] = {
    "REGRAFISCAL",     "IMPOSTOREGRA", "DADOSFISCPADRAO",  "DADOSFISCNCM",   "DADOSFISCPRODUTO",
    "CFOPREGRAPADRAO", "CFOPREGRANCM", "CFOPREGRAPRODUTO", "GRUPOFISCREGRA", "MENSREGRAFISC"};

QStringList columnsOf(QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery info(db);
    info.exec(u"PRAGMA table_info("_s + table + u')');
    while (info.next())
        names << info.value(1).toString();
    return names;
}

// Copies the source rule RuleCount times under new codes, by plain SQL on the file.
void generateRules(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench-generate"_s);
    db.setDatabaseName(file);
    if (!db.open())
        throw std::runtime_error("the benchmark database does not open");
    db.transaction();
    for (const char *name : kRuleTables) {
        const QString table = QString::fromLatin1(name);
        const QStringList columns = columnsOf(db, table);
        if (!columns.contains(u"CDREGRAFISC"_s))
            continue;
        QStringList selected = columns;
        selected.replaceInStrings(QRegularExpression(u"^CDREGRAFISC$"_s), u":RULE"_s);
        QSqlQuery copy(db);
        copy.prepare(u"INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE CDREGRAFISC = :SOURCE"_s.arg(
            table, columns.join(u','), selected.join(u',')));
        for (int i = 0; i < RuleCount; ++i) {
            copy.bindValue(u":RULE"_s, u"%1"_s.arg(100 + i, 10, 10, QLatin1Char('0')));
            copy.bindValue(u":SOURCE"_s, kSourceRule);
            if (!copy.exec()) {
                std::fprintf(stderr, "%s not copied: %s\n", name,
                             copy.lastError().text().toUtf8().constData());
                break;
            }
        }
    }
    db.commit();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"bench-generate"_s);
}

// The database, the server and the screen opened through the package as the host does.
struct Session
{
    QTemporaryDir dir;
    server::DatabaseUrl url;
    std::unique_ptr<BenchServer> server;
    testsupport::ScriptedInteraction opening;
    std::unique_ptr<frame::QtInteraction> interaction;
    TfrmParamFiscCent *form = nullptr;

    Session()
    {
        url.path = dir.filePath(u"bench.sqlite"_s);
        server::prepareDatabase(url, u"demo"_s);
        generateRules(url.path);
        server = std::make_unique<BenchServer>(url);
        frame::Settings::setValue(u"server/url"_s, u"127.0.0.1"_s);
        frame::Settings::setValue(u"server/port"_s, server->port());
        frame::Settings::setValue(u"server/token"_s, u"bench-token"_s);
        open();
    }

    void open()
    {
        frame::Interaction::install(&opening);
        opening.answerModal([](QWidget *filter) {
            auto *f = qobject_cast<TfrmFiltroRegraFiscal *>(filter);
            if (!f)
                return -1;
            f->sbtConfirma->click();
            return 1;
        });
        Initialize();
        IniProc();
        form = Cli_vtr80900::unit().frmParamFiscCent;
        for (int i = 0; form && form->firstActivationPending() && i < 1000; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!form || form->firstActivationPending() || form->cdsRegra->recordCount() <= RuleCount)
            throw std::runtime_error("the main screen did not open on the generated rules");
        // From here on, the busy indicator and any message are the real widgets.
        interaction = std::make_unique<frame::QtInteraction>(form);
        frame::Interaction::install(interaction.get());
    }

    ~Session()
    {
        frame::Interaction::install(&opening);
        Finalize();
        QCoreApplication::processEvents();
        frame::Interaction::install(nullptr);
    }
};

std::unique_ptr<Session> theSession;  // widgets go before the application does

Session &session()
{
    if (!theSession)
        theSession = std::make_unique<Session>();
    return *theSession;
}

void show(frame::PageControl *pages, QWidget *page)
{
    pages->setActivePage(page);
}

void BM_NextRuleWithTaxPage(benchmark::State &state)
{
    TfrmParamFiscCent &form = *session().form;
    show(form.pgcDadosFiscais, form.tshImpostoPrincipal);
    form.pages().pgcDadosFiscaisChange();
    show(form.pgcImposto, form.tshImposto);
    form.pages().pgcImpostoChange();
    frame::RecordSet &rules = *form.cdsRegra;
    rules.first();
    for (auto _ : state) {
        rules.next();
        if (rules.eof())
            rules.first();
        QCoreApplication::processEvents();
    }
    if (form.cdsImposto->isEmpty())
        state.SkipWithError("the rules have no taxes");
}
BENCHMARK(BM_NextRuleWithTaxPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The three detail levels of the current tax, one page after the other.
void BM_SwitchTaxDetailPage(benchmark::State &state)
{
    TfrmParamFiscCent &form = *session().form;
    show(form.pgcDadosFiscais, form.tshImpostoPrincipal);
    form.pages().pgcDadosFiscaisChange();
    QWidget *const pages[] = {form.tshImpostoPadrao, form.tshNCM, form.tshImpostoProduto};
    size_t next = 0;
    for (auto _ : state) {
        show(form.pgcImposto, pages[next]);
        form.pages().pgcImpostoChange();
        QCoreApplication::processEvents();
        next = (next + 1) % std::size(pages);
    }
    show(form.pgcImposto, form.tshImposto);
    form.pages().pgcImpostoChange();
}
BENCHMARK(BM_SwitchTaxDetailPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The pages of the data area that load the rule's CFOPs, fiscal groups and messages.
void BM_SwitchDataPage(benchmark::State &state)
{
    TfrmParamFiscCent &form = *session().form;
    QWidget *const pages[] = {form.tshCFOP, form.tshGrupoFiscal, form.tshMensagem,
                              form.tshImpostoPrincipal};
    size_t next = 0;
    for (auto _ : state) {
        show(form.pgcDadosFiscais, pages[next]);
        form.pages().pgcDadosFiscaisChange();
        QCoreApplication::processEvents();
        next = (next + 1) % std::size(pages);
    }
}
BENCHMARK(BM_SwitchDataPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv, {.release = [] { theSession.reset(); }});
}
