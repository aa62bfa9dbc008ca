#include "BackendTest.h"

#include "db/Keys.h"
#include "db/Schema.h"
#include "db/TableDef.h"
#include "server/database/Transaction.h"

namespace {

class SchemaTest : public BackendTest
{};

TEST_P(SchemaTest, CreatingTwiceKeepsDataAndVersion)
{
    db::createSchema(db());
    ASSERT_EQ(db::schemaVersion(db()), db::kSchemaVersion);
    db().run(QStringLiteral("INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC) VALUES (?, ?)"),
             {QStringLiteral("0000000001"), QStringLiteral("Regra")});

    db::createSchema(db());

    EXPECT_EQ(db::schemaVersion(db()), db::kSchemaVersion);
    EXPECT_EQ(count(QStringLiteral("SCHEMAVERSAO")), 1);
    EXPECT_EQ(count(QStringLiteral("REGRAFISCAL")), 1);
    EXPECT_EQ(count(QStringLiteral("PARAMETROS")), 1);
}

TEST_P(SchemaTest, EveryDeclaredColumnExistsWithItsDefault)
{
    db::createSchema(db());
    for (const db::TableDef &t : db::allTables()) {
        SCOPED_TRACE(t.name.toStdString());
        const sql::Rows columns =
            db().run(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.name));
        ASSERT_EQ(columns.columnCount(), t.columns.size());
        for (const db::ColumnDef &c : t.columns)
            EXPECT_GE(columns.columnIndex(c.name), 0) << c.name.toStdString();
    }
    // A flag default is applied by the database itself, not by the caller.
    db().run(QStringLiteral("INSERT INTO REGRAFISCAL (CDREGRAFISC) VALUES ('0000000009')"));
    EXPECT_EQ(value(QStringLiteral("SELECT IDATIVREGRAFISC FROM REGRAFISCAL")).toString(),
              QStringLiteral("N"));
}

TEST_P(SchemaTest, NewerDatabaseIsRefused)
{
    db::createSchema(db());
    db().run(QStringLiteral("UPDATE SCHEMAVERSAO SET NRVERSAO = 99"));
    EXPECT_THROW(db::createSchema(db()), sql::DatabaseError);
    EXPECT_EQ(db::schemaVersion(db()), 99);  // the refusal changed nothing
}

TEST_P(SchemaTest, PrimaryKeysRefuseDuplicates)
{
    db::createSchema(db());
    const QString sql = QStringLiteral(
        "INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP) VALUES (?, ?, ?)");
    db().run(sql, {QStringLiteral("0000000001"), QStringLiteral("01"), QStringLiteral("N")});
    db().run(sql, {QStringLiteral("0000000001"), QStringLiteral("01"), QStringLiteral("E")});
    EXPECT_THROW(
        db().run(sql, {QStringLiteral("0000000001"), QStringLiteral("01"), QStringLiteral("N")}),
        sql::DatabaseError);
}

TEST_P(SchemaTest, SequencesCountWithinTransactionsAndOnlyRise)
{
    db::createSchema(db());
    const QString name = db::keys::detailSequence();
    // Each block is one transaction that commits at its end, as a request's does.
    const auto inTransaction = [this](const auto &body) {
        sql::Transaction tx(db(), true);
        body();
        tx.commit();
    };
    inTransaction([&] { EXPECT_EQ(db::nextKey(db(), name), 1); });
    inTransaction([&] { EXPECT_EQ(db::nextKey(db(), name), 2); });
    // A rolled-back request gives its number back.
    EXPECT_THROW(inTransaction([&] {
                     db::nextKey(db(), name);
                     throw sql::DatabaseError(QStringLiteral("falha"));
                 }),
                 sql::DatabaseError);
    inTransaction([&] {
        EXPECT_EQ(db::nextKey(db(), name), 3);
        db::raiseKey(db(), name, 10);
        db::raiseKey(db(), name, 5);  // never lowers
        EXPECT_EQ(db::nextKey(db(), name), 11);
        EXPECT_EQ(db::nextKey(db(), db::keys::ruleCode()), 1);  // sequences are independent
    });
    EXPECT_EQ(db::tenDigits(42), QStringLiteral("0000000042"));
}

INSTANTIATE_FOR_BACKENDS(SchemaTest);

}  // namespace
