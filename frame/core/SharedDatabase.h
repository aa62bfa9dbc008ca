#pragma once

#include "frame/core/QueryError.h"

#include <QSqlDatabase>
#include <QString>

namespace frame {

// The database products the lookup queries carry texts for.
enum class DbProduct { Oracle, MSSQL, InterBase, SQLite, PostgreSQL };

// The host's shared database module: the one named connection to the suite's database
// that lookup queries read from. The host adds the QSqlDatabase and declares it here with
// its product; the package only reads.
class SharedDatabase final
{
public:
    static constexpr QLatin1StringView defaultConnectionName{"dtbGeral"};

    void setup(const QString &connectionName, DbProduct product);
    void reset();  // back to "not set up" (the host's shutdown, tests)

    bool isSetUp() const { return m_setUp; }
    QString connectionName() const { return m_connectionName; }
    DbProduct product() const { return m_product; }
    // The connection, opened on first use; throws QueryError with a Portuguese text when
    // it is not set up or cannot be opened.
    QSqlDatabase database() const;

    // Product of a Qt SQL driver ("QSQLITE", "QPSQL", "QIBASE", "QOCI", "QODBC" as used
    // for SQL Server); false for a driver none of the products uses.
    static bool productOfDriver(const QString &driverName, DbProduct *product);
    // Product named in the settings ("oracle", "mssql", "interbase", "sqlite",
    // "postgresql", case ignored); false for any other name.
    static bool productOfName(const QString &name, DbProduct *product);
    static QString productName(DbProduct product);

private:
    bool m_setUp = false;
    QString m_connectionName = QString(defaultConnectionName);
    DbProduct m_product = DbProduct::SQLite;
};

// The process-wide module (dtmDBGeral of the host).
SharedDatabase &dtmDBGeral();

}  // namespace frame
