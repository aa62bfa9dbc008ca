#include "BackendTest.h"

#include "db/Keys.h"
#include "db/ListVersion.h"
#include "db/Schema.h"
#include "db/Seed.h"
#include "db/TableDef.h"
#include "server/database/DatabaseError.h"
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

// Version 3 adds the access tokens: a database of version 2 has no token table; the next
// start adds it and keeps everything else.
TEST_P(SchemaTest, VersionThreeAddsTheAccessTokenTable)
{
    db::createSchema(db());
    db().execute(QStringLiteral("DROP TABLE TOKENACESSO"));
    db().run(QStringLiteral("UPDATE SCHEMAVERSAO SET NRVERSAO = 2"));
    db().run(QStringLiteral("INSERT INTO REGRAFISCAL (CDREGRAFISC) VALUES ('0000000001')"));
    ASSERT_EQ(db::schemaVersion(db()), 2);

    db::createSchema(db());

    EXPECT_EQ(db::schemaVersion(db()), db::kSchemaVersion);
    EXPECT_GE(db::kSchemaVersion, 3);
    EXPECT_EQ(count(QStringLiteral("REGRAFISCAL")), 1);
    EXPECT_EQ(count(QStringLiteral("PARAMETROS")), 1) << "version 1's step did not run again";
    const QString insert = QStringLiteral(
        "INSERT INTO TOKENACESSO (DSHASHTOKEN, NMUSUARIO, DTCRIACAO) VALUES (?, ?, ?)");
    const QString created = QStringLiteral("2026-01-31T10:00:00.000");
    db().run(insert, {QStringLiteral("ab12"), QStringLiteral("ana"), created});
    EXPECT_THROW(db().run(insert, {QStringLiteral("ab12"), QStringLiteral("bia"), created}),
                 sql::DatabaseError)
        << "one row per token hash";
    EXPECT_THROW(db().run(insert, {QStringLiteral("cd34"), nullptr, created}), sql::DatabaseError)
        << "every token has its user";
}

// Version 4 adds the NCM exceptions, loaded at once into a database whose reference tables
// were loaded before, and a write to either NCM table moves the change counter of the lists
// kept in memory.
TEST_P(SchemaTest, VersionFourAddsTheNcmExceptionsAndWatchesTheNcmTables)
{
    db::createSchema(db());
    db::seedReference(db());
    const qint64 exceptions = count(QStringLiteral("CLASFISCEX"));
    EXPECT_EQ(exceptions, 610);
    db().execute(QStringLiteral("DROP TABLE CLASFISCEX"));
    db().run(QStringLiteral("UPDATE SCHEMAVERSAO SET NRVERSAO = 3"));

    db::createSchema(db());

    EXPECT_EQ(db::schemaVersion(db()), db::kSchemaVersion);
    EXPECT_EQ(count(QStringLiteral("CLASFISCEX")), exceptions);
    const auto counter = [this] { return value(db::listVersionQuery()).toLongLong(); };
    const qint64 before = counter();
    db().run(QStringLiteral("INSERT INTO CLASFISC (CDCLASFISC, DSCLASFISC) VALUES (?, ?)"),
             {QStringLiteral("99999901"), QStringLiteral("Nova")});
    const qint64 afterBase = counter();
    EXPECT_GT(afterBase, before);
    db().run(QStringLiteral("INSERT INTO CLASFISCEX (CDCLASFISC, CDEXTIPI, DSCLASFISC) "
                            "VALUES (?, ?, ?)"),
             {QStringLiteral("99999901"), QStringLiteral("01"), QStringLiteral("Nova, Ex 01")});
    EXPECT_GT(counter(), afterBase);
}

// Without the reference tables there are no exceptions to load.
TEST_P(SchemaTest, VersionFourOnAnEmptyDatabaseLoadsNothing)
{
    db::createSchema(db());
    db().execute(QStringLiteral("DROP TABLE CLASFISCEX"));
    db().run(QStringLiteral("UPDATE SCHEMAVERSAO SET NRVERSAO = 3"));
    db::createSchema(db());
    EXPECT_EQ(count(QStringLiteral("CLASFISCEX")), 0);
    EXPECT_EQ(count(QStringLiteral("CLASFISC")), 0);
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

// Version 2 adds the change counter of the code tables: a database of version 1 gets its
// row and triggers, and from then on every write of a code table moves it, in the writer's
// transaction, while writes elsewhere leave it alone.
TEST_P(SchemaTest, VersionTwoAddsTheCodeTableCounter)
{
    db::createSchema(db());
    db().execute(QStringLiteral("DROP TABLE VERSAOLISTAS"));
    db().run(QStringLiteral("UPDATE SCHEMAVERSAO SET NRVERSAO = 1"));
    db::createSchema(db());
    EXPECT_EQ(db::schemaVersion(db()), db::kSchemaVersion);
    ASSERT_EQ(count(QStringLiteral("VERSAOLISTAS")), 1);

    const auto counter = [&] { return value(db::listVersionQuery()).toLongLong(); };
    const struct
    {
        const char *statement;
        int moves;
    } cases[] = {
        {"INSERT INTO CEST (CDCEST, DSCEST) VALUES ('0100100', 'Teste')", 1},
        {"UPDATE CEST SET DSCEST = 'Outro' WHERE CDCEST = '0100100'", 1},
        {"INSERT INTO ENQLEGALIPI (CDENQLEGALIPI) VALUES ('999')", 1},
        {"DELETE FROM ENQLEGALIPI WHERE CDENQLEGALIPI = '999'", 1},
        {"INSERT INTO CLASSTRIB (CDCLASSTRIB) VALUES ('000001')", 1},
        {"INSERT INTO BENEFFISCAL (NRSEQCODAJUSTE, SGESTADO) VALUES (1, 'SP')", 1},
        {"DELETE FROM CEST", 1},
        {"INSERT INTO REGRAFISCAL (CDREGRAFISC) VALUES ('0000000001')", 0},
        {"UPDATE PARAMETROS SET DTATUAL = NULL", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        const qint64 before = counter();
        db().run(QString::fromLatin1(c.statement));
        EXPECT_EQ(counter(), before + c.moves);
    }
    const qint64 before = counter();
    {
        // Rolled back: the counter's move goes with the write that made it.
        sql::Transaction tx(db(), true);
        db().run(QStringLiteral("INSERT INTO CEST (CDCEST) VALUES ('0100200')"));
        EXPECT_EQ(counter(), before + 1);
    }
    EXPECT_EQ(counter(), before);

    db::createSchema(db());  // current: nothing changes
    EXPECT_EQ(counter(), before);
    EXPECT_EQ(count(QStringLiteral("VERSAOLISTAS")), 1);
}

INSTANTIATE_FOR_BACKENDS(SchemaTest);

}  // namespace
