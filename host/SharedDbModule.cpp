/*
 * Registers a named Qt SQL connection from the settings and hands its name and product to the
 * shared database module. open() checks the product and the driver before it registers anything,
 * so a setting it rejects leaves no connection behind. It does not open the connection itself.
 * close() undoes both steps in reverse.
 */
#include "host/SharedDbModule.h"

#include "frame/core/Settings.h"
#include "frame/core/SharedDatabase.h"

#include <QSqlDatabase>

#include <stdexcept>

namespace host {

namespace {

// The switch has no default, so a compiler can warn when a product is added without a driver. The
// empty name returned after it would fail the driver check in open().
QString driverOf(frame::DbProduct product)
{
    switch (product) {
        case frame::DbProduct::Oracle:
            return QStringLiteral("QOCI");
        case frame::DbProduct::MSSQL:
            return QStringLiteral("QODBC");
        case frame::DbProduct::InterBase:
            return QStringLiteral("QIBASE");
        case frame::DbProduct::SQLite:
            return QStringLiteral("QSQLITE");
        case frame::DbProduct::PostgreSQL:
            return QStringLiteral("QPSQL");
    }
    return QString();
}

QString setting(const char *key)
{
    return frame::Settings::text(QStringLiteral("database/") + QLatin1String(key)).trimmed();
}

}  // namespace

void SharedDbModule::open(const QString &embeddedFile)
{
    QString productName = setting("product");
    QString name = setting("name");
    // A configured product wins over the embedded file. When the file is used, it also replaces
    // any "database/name" that was set without a product.
    if (productName.isEmpty() && !embeddedFile.isEmpty()) {
        productName = QStringLiteral("sqlite");
        name = embeddedFile;
    }
    if (productName.isEmpty())
        return;  // lookups will say the database is not configured
    frame::DbProduct product;
    if (!frame::SharedDatabase::productOfName(productName, &product))
        throw std::runtime_error(
            QStringLiteral("O banco de dados \"%1\" da configuração não é suportado.")
                .arg(productName)
                .toStdString());
    const QString driver = driverOf(product);
    // Checked here so that a missing plug-in is reported at startup by name, not at the first
    // query.
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw std::runtime_error(QStringLiteral("O driver %1 do banco de dados não está instalado.")
                                     .arg(driver)
                                     .toStdString());
    const QString connection = QString(frame::SharedDatabase::defaultConnectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection);
    db.setDatabaseName(name);
    if (product == frame::DbProduct::SQLite) {
        // The server writes this file; the host only reads for its lookups.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setHostName(setting("host"));
        // toInt() gives 0 for an empty or non-numeric text, and the driver then keeps its default
        // port.
        if (const int port = setting("port").toInt(); port > 0)
            db.setPort(port);
        db.setUserName(setting("user"));
        // Read directly and not through setting(), which trims: spaces at either end may be part
        // of the password.
        db.setPassword(frame::Settings::text(QStringLiteral("database/password")));
    }
    frame::dtmDBGeral().setup(connection, product);
}

void SharedDbModule::close()
{
    // The module lets go first, so that it no longer refers to the connection when that is
    // removed.
    frame::dtmDBGeral().reset();
    const QString connection = QString(frame::SharedDatabase::defaultConnectionName);
    // Lets close() run when open() registered nothing or when it has already been called.
    if (QSqlDatabase::contains(connection)) {
        // The false argument fetches the connection without opening it. The handle is a temporary
        // that is gone by the next statement, as Qt requires no live QSqlDatabase copy when a
        // connection is removed.
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
}

}  // namespace host
