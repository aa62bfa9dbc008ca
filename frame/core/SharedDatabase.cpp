/*
 * Hands out the named Qt SQL connection that setup() declared, opening it when needed, and
 * translates between products, driver names and settings names through one table. Asking for the
 * connection before setup(), or before the host has added it to Qt, throws QueryError. All callers
 * of dtmDBGeral() share one instance.
 */
#include "frame/core/SharedDatabase.h"

#include <QSqlError>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace frame {

namespace {

struct ProductNames
{
    DbProduct product;
    QLatin1StringView name;
    QLatin1StringView driver;
};

// The three lookups below scan this table, so a new product needs a row here and a larger array
// size.
constexpr std::array<ProductNames, 5> products{{
    {DbProduct::Oracle, "oracle"_L1, "QOCI"_L1},
    {DbProduct::MSSQL, "mssql"_L1, "QODBC"_L1},
    {DbProduct::InterBase, "interbase"_L1, "QIBASE"_L1},
    {DbProduct::SQLite, "sqlite"_L1, "QSQLITE"_L1},
    {DbProduct::PostgreSQL, "postgresql"_L1, "QPSQL"_L1},
}};

}  // namespace

void SharedDatabase::setup(const QString &connectionName, DbProduct product)
{
    m_connectionName = connectionName;
    m_product = product;
    m_setUp = true;
}

// Only this object's record is cleared: the Qt connection stays registered, and open if it was
// open.
void SharedDatabase::reset()
{
    *this = SharedDatabase();
}

QSqlDatabase SharedDatabase::database() const
{
    if (!m_setUp || !QSqlDatabase::contains(m_connectionName))
        throw QueryError(
            u"O banco de dados da empresa não está configurado nesta estação; as consultas "
            "de apoio não podem ser feitas."_s.toStdString());
    // The false keeps Qt from opening the connection by itself, so that a failed open() below can
    // be reported with its error text. The QSqlDatabase returned is a handle, and closing it
    // closes the connection for its other holders too.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen() && !db.open())
        throw QueryError(
            u"Não foi possível abrir o banco de dados da empresa: %1"_s.arg(db.lastError().text())
                .toStdString());
    return db;
}

bool SharedDatabase::productOfDriver(const QString &driverName, DbProduct *product)
{
    for (const ProductNames &p : products) {
        if (driverName.compare(p.driver, Qt::CaseInsensitive) == 0) {
            *product = p.product;
            // The output is written only on a match, so after a false return the caller's variable
            // keeps its earlier value.
            return true;
        }
    }
    return false;
}

bool SharedDatabase::productOfName(const QString &name, DbProduct *product)
{
    for (const ProductNames &p : products) {
        if (name.trimmed().compare(p.name, Qt::CaseInsensitive) == 0) {
            *product = p.product;
            return true;
        }
    }
    return false;
}

QString SharedDatabase::productName(DbProduct product)
{
    for (const ProductNames &p : products) {
        if (p.product == product)
            return QString(p.name);
    }
    return QString();
}

SharedDatabase &dtmDBGeral()
{
    static SharedDatabase module;
    return module;
}

}  // namespace frame
