/*
 * Checks the seed loads against the CSV files they read. Expected row counts are worked out from
 * the files at run time, so a refreshed seed file needs no new numbers here, while a few
 * well-known rows are checked by value. The remaining tests cover repeated loads and a load that
 * fails. Each test starts from a freshly created schema with nothing loaded.
 */
#include "BackendTest.h"

#include "db/Csv.h"
#include "db/Schema.h"
#include "db/Seed.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

db::CsvTable seedCsv(const char *file)
{
    return db::CsvTable::load(db::seedFile(QString::fromLatin1(file)));
}

// Rows of a seed file whose column passes a test, counted from the file itself.
qint64 rowsWhere(const char *file, const char *column, bool (*keep)(const QString &))
{
    const db::CsvTable csv = seedCsv(file);
    qint64 n = 0;
    for (qsizetype r = 0; r < csv.rowCount(); ++r)
        n += keep(csv.value(r, QString::fromLatin1(column))) ? 1 : 0;
    return n;
}

// Counts the different keys that keyOf makes of a column. This is for tables that hold one row
// where the file has several.
qint64 distinctWhere(const char *file, const char *column, QString (*keyOf)(const QString &))
{
    const db::CsvTable csv = seedCsv(file);
    QSet<QString> keys;
    for (qsizetype r = 0; r < csv.rowCount(); ++r)
        keys.insert(keyOf(csv.value(r, QString::fromLatin1(column))));
    // Rows whose key comes out blank are not counted. A null and an empty QString are equal, so
    // this removes both.
    keys.remove(QString());
    return keys.size();
}

bool any(const QString &)
{
    return true;
}
bool filled(const QString &v)
{
    return !v.isEmpty();
}
bool empty(const QString &v)
{
    return v.isEmpty();
}
QString same(const QString &v)
{
    return v;
}
// Drops the first digit, so the entry code "1102" and the exit code "5102" both become "102" and
// count as one standard CFOP.
QString withoutDirection(const QString &v)
{
    return v.mid(1);
}

class SeedTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the database is used.
        if (!IsSkipped() && !HasFatalFailure())
            db::createSchema(db());
    }
    // Values are compared as strings, so leading zeros in codes such as "0100100" count.
    QString text(const QString &sql) { return value(sql).toString(); }
};

TEST_P(SeedTest, ReferenceTablesHoldWhatTheSeedFilesHold)
{
    db::seedReference(db());
    struct Expect
    {
        const char *table;
        qint64 rows;
    };
    // The predicates mirror what each table keeps: countries need a code, and NCM rows with a
    // filled ex_tipi are left out.
    const Expect expected[] = {
        {"PAIS", rowsWhere("paises_bacen_derived.csv", "codigo_bacen", filled)},
        {"ESTADO", rowsWhere("kelvins_estados.csv", "uf", any)},
        {"MUNICIPIO", rowsWhere("kelvins_municipios.csv", "codigo_ibge", any)},
        {"CLASFISC", rowsWhere("ncm_derived.csv", "ex_tipi", empty)},
        {"CFOP", rowsWhere("l10n_br_fiscal.cfop.csv", "code", any)},
        {"CFOPPADRAO", distinctWhere("l10n_br_fiscal.cfop.csv", "code", withoutDirection)},
        {"UNIDMEDIDA", distinctWhere("unidades_derived.csv", "codigo", same)},
        {"MODDOCFISC", rowsWhere("l10n_br_fiscal.document.type.csv", "code", any)},
        {"ENQLEGALIPI", rowsWhere("l10n_br_fiscal.tax.ipi.guideline.csv", "code", any)},
        {"CEST", rowsWhere("l10n_br_fiscal.cest.csv", "code", any)},
        {"CLASSTRIB", rowsWhere("l10n_br_fiscal.tax.classification.csv", "code", any)},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.table);
        // Without this, an empty file and an empty table would agree at 0 and pass.
        EXPECT_GT(e.rows, 0);
        EXPECT_EQ(count(QString::fromLatin1(e.table)), e.rows);
    }
}

TEST_P(SeedTest, ReferenceRowsKeepTheirPublicValues)
{
    db::seedReference(db());
    struct Probe
    {
        const char *sql;
        const char *expected;
    };
    const Probe probes[] = {
        // São Paulo: SIAFI 7107, IBGE 3550308.
        {"SELECT CDMUNICIPIO FROM MUNICIPIO WHERE CDIBGE = '3550308'", "7107"},
        {"SELECT SGESTADO FROM MUNICIPIO WHERE CDIBGE = '3550308'", "SP"},
        {"SELECT NMPAIS FROM PAIS WHERE CDPAIS = '1058'", "Brasil"},
        {"SELECT DSCLASFISC FROM CLASFISC WHERE CDCLASFISC = '22030000'", "Cervejas de malte."},
        {"SELECT VRALIQIPI FROM CLASFISC WHERE CDCLASFISC = '22030000'", "3.90"},
        {"SELECT IDENTRSAIDA FROM CFOP WHERE CDFISCOPER = '1102'", "E"},
        {"SELECT IDENTRSAIDA FROM CFOP WHERE CDFISCOPER = '5102'", "S"},
        // The standard CFOP reads as the exit operation.
        {"SELECT DSCFOPPADRAO FROM CFOPPADRAO WHERE CDCFOPPADRAO = '102'",
         "Venda de mercadoria adquirida ou recebida de terceiros"},
        {"SELECT CDCEST FROM CEST WHERE CDITEM = '1.0' AND CDSEGMENTO = '01'", "0100100"},
        {"SELECT CDSITUTRIBSAI FROM ENQLEGALIPI WHERE CDENQLEGALIPI = '001'", "54"},
        {"SELECT CDSITUTRIB FROM CLASSTRIB WHERE CDCLASSTRIB = '200028'", "200"},
    };
    for (const Probe &p : probes) {
        SCOPED_TRACE(p.sql);
        EXPECT_EQ(text(QString::fromLatin1(p.sql)), QString::fromUtf8(p.expected));
    }
}

TEST_P(SeedTest, EachLoadRunsOncePerDatabase)
{
    db::seedDemo(db());  // runs the reference load first
    // Counts taken after the first load are the baseline. The loads repeated below must add
    // nothing to them.
    const qint64 ncm = count(QStringLiteral("CLASFISC"));
    const qint64 rules = count(QStringLiteral("REGRAFISCAL"));
    ASSERT_GT(rules, 0);
    db::seedReference(db());
    db::seedDemo(db());
    EXPECT_EQ(count(QStringLiteral("CLASFISC")), ncm);
    EXPECT_EQ(count(QStringLiteral("REGRAFISCAL")), rules);
    // One mark for the reference load and one for the demo load, still two after the repeats.
    EXPECT_EQ(count(QStringLiteral("CARGAINICIAL")), 2);
}

TEST_P(SeedTest, MissingSeedFilesFailWithoutMarkingTheLoadDone)
{
    QTemporaryDir empty;
    // Points the seed lookup at an empty folder. EXPECT_THROW does not leave the test when it
    // fails, so the variable is unset either way and later loads find the real files.
    qputenv("FISCAL_SEED_DIR", empty.path().toUtf8());
    EXPECT_THROW(db::seedReference(db()), sql::DatabaseError);
    qunsetenv("FISCAL_SEED_DIR");
    // The failed load must leave neither its mark nor rows. A mark left behind would make the
    // retry below skip the load.
    EXPECT_EQ(count(QStringLiteral("CARGAINICIAL")), 0);
    EXPECT_EQ(count(QStringLiteral("PAIS")), 0);
    db::seedReference(db());  // the next start loads it
    EXPECT_GT(count(QStringLiteral("PAIS")), 0);
}

// TEST_P alone runs nothing: GoogleTest needs the suite instantiated with parameter values.
INSTANTIATE_FOR_BACKENDS(SeedTest);

}  // namespace
