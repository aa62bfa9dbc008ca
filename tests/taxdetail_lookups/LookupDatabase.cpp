/*
 * Prepares a seeded database for a chosen backend and opens the shared database module on it.
 * open() creates and fills a test database for SQLite and PostgreSQL, while Firebird's is expected
 * to exist already; it then writes the connection settings and only after that opens the module,
 * which reads them. The module and the settings are shared by the whole process, so the destructor
 * has to undo both before another backend is opened.
 */
#include "LookupDatabase.h"

#include "db/Schema.h"
#include "frame/core/Settings.h"
#include "host/SharedDbModule.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;
using testsupport::Backend;
using testsupport::TestDatabase;

namespace lookuptest {

namespace {

// The seed's INSERT lines, each without its ';'.
QStringList seedStatements()
{
    // Expects one complete statement per line; lines that do not start with INSERT are skipped.
    // Trimming comes before the chop, so that a carriage return or trailing blank is not cut in
    // place of the ';'.
    QFile file(QStringLiteral(FISCAL_LOOKUP_SEED));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("seed not readable: " FISCAL_LOOKUP_SEED);
    QStringList statements;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u"INSERT"_s))
            statements.append(line.trimmed().chopped(1));
    }
    return statements;
}

void loadSeed(TestDatabase &database)
{
    // The tables must exist before the first INSERT.
    db::createSchema(database.direct());
    QSqlDatabase db = database.connection();
    for (const QString &sql : seedStatements()) {
        QSqlQuery insert(db);
        // The first failing statement ends the load, and its text goes into the message.
        if (!insert.exec(sql))
            throw std::runtime_error(
                QString(sql + u": "_s + insert.lastError().text()).toStdString());
    }
}

// Stores the value under the "database/" group: set("host", x) writes "database/host".
void set(const char *key, const QString &value)
{
    frame::Settings::setValue(u"database/"_s + QLatin1StringView(key), value);
}

// The settings an installation of the backend would have, Firebird's from the environment.
bool configure(LookupBackend backend, const TestDatabase *database, QString *why)
{
    // The database pointer is null on Firebird, so only the other two branches may use it.
    switch (backend) {
        case LookupBackend::SQLite:
            set("product", u"sqlite"_s);
            set("name", database->url().path);
            return true;
        case LookupBackend::PostgreSQL: {
            const server::DatabaseUrl &url = database->url();
            set("product", u"postgresql"_s);
            set("name", url.database);
            set("host", url.host);
            set("port", QString::number(url.port));
            set("user", url.user);
            set("password", url.password);
            return true;
        }
        case LookupBackend::Firebird:
            // Only the host decides whether Firebird counts as configured, and an empty variable
            // is treated like an unset one.
            if (qEnvironmentVariableIsEmpty("TEST_FB_HOST")) {
                *why = u"Firebird não configurado (TEST_FB_HOST)"_s;
                return false;
            }
            set("product", u"interbase"_s);
            set("name", qEnvironmentVariable("TEST_FB_DATABASE"));
            set("host", qEnvironmentVariable("TEST_FB_HOST"));
            set("port", qEnvironmentVariable("TEST_FB_PORT"));
            set("user", qEnvironmentVariable("TEST_FB_USER", u"SYSDBA"_s));
            set("password", qEnvironmentVariable("TEST_FB_PASSWORD"));
            return true;
    }
    return false;
}

}  // namespace

// The names also become the suffixes of parameterised tests, so they have to stay unique and free
// of spaces and punctuation.
QString backendName(LookupBackend backend)
{
    switch (backend) {
        case LookupBackend::SQLite:
            return u"SQLite"_s;
        case LookupBackend::PostgreSQL:
            return u"PostgreSQL"_s;
        case LookupBackend::Firebird:
            return u"Firebird"_s;
    }
    return QString();
}

std::unique_ptr<LookupDatabase> LookupDatabase::open(LookupBackend backend, QString *why)
{
    // The constructor is private, which rules out make_unique. The early returns below destroy
    // this object too, so the destructor also runs when the module was not opened.
    std::unique_ptr<LookupDatabase> opened(new LookupDatabase);
    if (backend != LookupBackend::Firebird) {
        opened->m_database = TestDatabase::create(
            backend == LookupBackend::SQLite ? Backend::SQLite : Backend::PostgreSQL, why);
        if (!opened->m_database)
            return nullptr;
        loadSeed(*opened->m_database);
    }
    frame::Settings::setFile(QString());
    if (!configure(backend, opened->m_database.get(), why))
        return nullptr;
    host::SharedDbModule::open(QString());
    return opened;
}

LookupDatabase::~LookupDatabase()
{
    // m_database is destroyed after this body, so the module lets go of the database while it
    // still exists.
    host::SharedDbModule::close();
    frame::Settings::clearOverrides();
}

}  // namespace lookuptest
