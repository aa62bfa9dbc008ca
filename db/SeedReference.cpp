/*
 * Loads the reference tables from CSV files and decides which seed loads a database still needs.
 * Each loader reads one file, reshapes its rows and passes them to an Inserter, which must be
 * finished before it goes out of scope. The public entry points wrap the loaders in runOnce(),
 * which records a mark per load, except for the NCM exceptions, which are guarded by row counts.
 * The demo load makes sure the reference load has been done first.
 */
#include "db/Seed.h"
#include "db/SeedSupport.h"
#include "server/database/DatabaseError.h"

#include <QHash>
#include <QSet>

// The public reference tables, file by file. Column meanings are in seed/PROVENANCE.md.

namespace db::seed {

namespace {

// Country code written in both ESTADO and MUNICIPIO rows, so the two tables agree on that part of
// the key.
const QString kBrasil = QStringLiteral("1058");

void loadPaises(sql::Connection &db)
{
    const CsvTable csv = table(QStringLiteral("paises_bacen_derived.csv"));
    Inserter ins(db, QStringLiteral("PAIS"),
                 {QStringLiteral("CDPAIS"), QStringLiteral("NMPAIS"), QStringLiteral("SGPAIS"),
                  QStringLiteral("CDSISCOMEX")});
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        const QString code = csv.value(r, QStringLiteral("codigo_bacen"));
        if (code.isEmpty())
            continue;  // no BACEN code, nothing to key the country by
        ins.add({code, csv.value(r, QStringLiteral("nome_pt_BR_iso_codes")),
                 csv.value(r, QStringLiteral("iso2")),
                 textOrNull(csv.value(r, QStringLiteral("codigo_siscomex")))});
    }
    ins.finish();
}

// Returns the IBGE state code -> abbreviation map the municipalities need.
QHash<QString, QString> loadEstados(sql::Connection &db)
{
    const CsvTable csv = table(QStringLiteral("kelvins_estados.csv"));
    Inserter ins(db, QStringLiteral("ESTADO"),
                 {QStringLiteral("CDPAIS"), QStringLiteral("SGESTADO"), QStringLiteral("NMESTADO"),
                  QStringLiteral("CDIBGEUF")});
    QHash<QString, QString> byIbge;
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        const QString uf = csv.value(r, QStringLiteral("uf"));
        const QString ibge = csv.value(r, QStringLiteral("codigo_uf"));
        ins.add({kBrasil, uf, csv.value(r, QStringLiteral("nome")), ibge});
        // Keyed by the text exactly as the file has it, because loadMunicipios() looks up its own
        // codigo_uf column without converting it.
        byIbge.insert(ibge, uf);
    }
    ins.finish();
    return byIbge;
}

// Needs the map from loadEstados(), as the municipality file gives the state only by its numeric
// code. A code absent from the map gives an empty abbreviation and raises no error here.
void loadMunicipios(sql::Connection &db, const QHash<QString, QString> &ufByIbge)
{
    const CsvTable csv = table(QStringLiteral("kelvins_municipios.csv"));
    Inserter ins(
        db, QStringLiteral("MUNICIPIO"),
        {QStringLiteral("CDPAIS"), QStringLiteral("SGESTADO"), QStringLiteral("CDMUNICIPIO"),
         QStringLiteral("NMMUNICIPIO"), QStringLiteral("CDIBGE")});
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        ins.add({kBrasil, ufByIbge.value(csv.value(r, QStringLiteral("codigo_uf"))),
                 csv.value(r, QStringLiteral("siafi_id")), csv.value(r, QStringLiteral("nome")),
                 csv.value(r, QStringLiteral("codigo_ibge"))});
    }
    ins.finish();
}

// The standard CFOP takes the text of its exit code when there is one (5xxx reads as the
// operation itself), else of the first code seen.
int textPreference(QChar direction)
{
    // The position in this string is the rank, and the lowest wins: 5 ranks 0, 1 ranks 1, 6 ranks
    // 2. A digit not listed ranks 6, behind all the others.
    static const QString order = QStringLiteral("516273");
    const qsizetype at = order.indexOf(direction);
    return at < 0 ? int(order.size()) : int(at);
}

void loadCfop(sql::Connection &db)
{
    const CsvTable csv = table(QStringLiteral("l10n_br_fiscal.cfop.csv"));
    Inserter ins(db, QStringLiteral("CFOP"),
                 {QStringLiteral("CDFISCOPER"), QStringLiteral("DSFISCOPER"),
                  QStringLiteral("DSRESUMIDA"), QStringLiteral("IDENTRSAIDA")});
    // Maps the code without its first digit to the best rank so far and its text. QMap keeps the
    // keys sorted, so CFOPPADRAO is filled in ascending order.
    QMap<QString, QPair<int, QString>> standard;
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        const QString code = csv.value(r, QStringLiteral("code"));
        const QString name = csv.value(r, QStringLiteral("name"));
        const bool in = csv.value(r, QStringLiteral("type_in_out")) == QStringLiteral("in");
        ins.add({code, name, csv.value(r, QStringLiteral("small_name")),
                 in ? QStringLiteral("E") : QStringLiteral("S")});
        // The first character is read directly, so every row must have a code.
        const int pref = textPreference(code.at(0));
        auto it = standard.find(code.mid(1));
        // The strict comparison keeps the earlier text on a tie. With 1102, 5102 and 6102 in that
        // order, key 102 first takes the text of 1102 (rank 1), then that of 5102 (rank 0), and
        // 6102 (rank 2) changes nothing.
        if (it == standard.end() || pref < it->first)
            standard.insert(code.mid(1), {pref, name});
    }
    ins.finish();
    Inserter std(db, QStringLiteral("CFOPPADRAO"),
                 {QStringLiteral("CDCFOPPADRAO"), QStringLiteral("DSCFOPPADRAO")});
    for (auto it = standard.cbegin(); it != standard.cend(); ++it)
        std.add({it.key(), it->second});
    std.finish();
}

void loadUnidades(sql::Connection &db)
{
    const CsvTable csv = table(QStringLiteral("unidades_derived.csv"));
    Inserter ins(db, QStringLiteral("UNIDMEDIDA"),
                 {QStringLiteral("SGUNIDADE"), QStringLiteral("DSUNIDADE")});
    // The first row of a repeated code wins. The comparison is exact, so codes differing only in
    // case count as two units.
    QSet<QString> seen;
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        const QString code = csv.value(r, QStringLiteral("codigo"));
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        const QString name = csv.value(r, QStringLiteral("nome"));
        // A unit without a name is described by its own code.
        ins.add({code, name.isEmpty() ? code : name});
    }
    ins.finish();
}

void loadModelos(sql::Connection &db)
{
    const CsvTable csv = table(QStringLiteral("l10n_br_fiscal.document.type.csv"));
    Inserter ins(db, QStringLiteral("MODDOCFISC"),
                 {QStringLiteral("CDMODDOCFISC"), QStringLiteral("DSMODDOCFISC"),
                  QStringLiteral("IDELETRONICO")});
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        // Only the exact text "True" counts as electronic; anything else, including an empty cell,
        // gives "N".
        const bool electronic =
            csv.value(r, QStringLiteral("electronic")) == QStringLiteral("True");
        ins.add({csv.value(r, QStringLiteral("code")), csv.value(r, QStringLiteral("name")),
                 electronic ? QStringLiteral("S") : QStringLiteral("N")});
    }
    ins.finish();
}

QString cstCode(const QString &xmlId)  // "cst_ipi_54" -> "54"
{
    // Section -1 is the part after the last underscore. A text without underscores comes back
    // whole and an empty one stays empty, which the caller turns into NULL.
    return xmlId.section(u'_', -1);
}

void loadEnquadramento(sql::Connection &db)
{
    const CsvTable csv = table(QStringLiteral("l10n_br_fiscal.tax.ipi.guideline.csv"));
    Inserter ins(db, QStringLiteral("ENQLEGALIPI"),
                 {QStringLiteral("CDENQLEGALIPI"), QStringLiteral("DSGRUPOCST"),
                  QStringLiteral("DSENQLEGALIPI"), QStringLiteral("CDSITUTRIBENT"),
                  QStringLiteral("CDSITUTRIBSAI")});
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        ins.add({csv.value(r, QStringLiteral("code")), csv.value(r, QStringLiteral("cst_group")),
                 csv.value(r, QStringLiteral("name")),
                 textOrNull(cstCode(csv.value(r, QStringLiteral("cst_in_id:id")))),
                 textOrNull(cstCode(csv.value(r, QStringLiteral("cst_out_id:id"))))});
    }
    ins.finish();
}

void loadCest(sql::Connection &db)
{
    const CsvTable csv = table(QStringLiteral("l10n_br_fiscal.cest.csv"));
    Inserter ins(db, QStringLiteral("CEST"),
                 {QStringLiteral("CDCEST"), QStringLiteral("DSCEST"), QStringLiteral("CDNCMSHUTIL"),
                  QStringLiteral("CDITEM"), QStringLiteral("CDSEGMENTO")});
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        QString code = csv.value(r, QStringLiteral("code"));
        // Codes are stored without dots: "01.001.00" becomes "0100100".
        code.remove(u'.');
        ins.add({code, csv.value(r, QStringLiteral("name")),
                 textOrNull(csv.value(r, QStringLiteral("ncms"))),
                 csv.value(r, QStringLiteral("item")).left(5),
                 csv.value(r, QStringLiteral("segment"))});
    }
    ins.finish();
}

void loadClassTrib(sql::Connection &db)
{
    const CsvTable csv = table(QStringLiteral("l10n_br_fiscal.tax.classification.csv"));
    Inserter ins(db, QStringLiteral("CLASSTRIB"),
                 {QStringLiteral("CDCLASSTRIB"), QStringLiteral("DSCLASSTRIB"),
                  QStringLiteral("CDSITUTRIB")});
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        const QString code = csv.value(r, QStringLiteral("code"));
        // CDSITUTRIB is taken from the classification code's first three characters, so "200003"
        // gives "200".
        ins.add({code, csv.value(r, QStringLiteral("name")), code.left(3)});
    }
    ins.finish();
}

}  // namespace

// The base rows go to CLASFISC, the TIPI exceptions to CLASFISCEX.
void loadNcm(sql::Connection &db, NcmRows which)
{
    // Both kinds of row come from this one file, and a single pass sorts them into two inserters.
    const CsvTable csv = table(QStringLiteral("ncm_derived.csv"));
    Inserter base(
        db, QStringLiteral("CLASFISC"),
        {QStringLiteral("CDCLASFISC"), QStringLiteral("DSCLASFISC"), QStringLiteral("VRALIQIPI"),
         QStringLiteral("SGUNIDESTAT"), QStringLiteral("IDATIVO")});
    Inserter exceptions(
        db, QStringLiteral("CLASFISCEX"),
        {QStringLiteral("CDCLASFISC"), QStringLiteral("CDEXTIPI"), QStringLiteral("DSCLASFISC"),
         QStringLiteral("VRALIQIPI"), QStringLiteral("IDATIVO")});
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        const QString code = csv.value(r, QStringLiteral("ncm"));
        const QString text = csv.value(r, QStringLiteral("descricao"));
        const QVariant ipi = textOrNull(csv.value(r, QStringLiteral("ipi_aliquota")));
        const bool active = csv.value(r, QStringLiteral("ativo")) == QStringLiteral("True");
        const QString activeFlag = active ? QStringLiteral("S") : QStringLiteral("N");
        // A filled ex_tipi marks an exception, which is added in both modes. It carries the NCM
        // code plus the exception number.
        if (const QString ex = csv.value(r, QStringLiteral("ex_tipi")); !ex.isEmpty()) {
            exceptions.add({code, ex, text, ipi, activeFlag});
        } else if (which == NcmRows::All) {
            // With ExceptionsOnly, base rows are read and dropped, so a CLASFISC that is already
            // filled is not inserted into again.
            base.add({code, text, ipi,
                      textOrNull(csv.value(r, QStringLiteral("unidade_estatistica_ref"))),
                      activeFlag});
        }
    }
    // With ExceptionsOnly nothing is pending here, and finishing an empty inserter runs no
    // statement.
    base.finish();
    exceptions.finish();
}

void loadReference(sql::Connection &db)
{
    loadPaises(db);
    // loadEstados() runs first as the argument, so the states are written before the
    // municipalities that refer to them.
    loadMunicipios(db, loadEstados(db));
    loadNcm(db, NcmRows::All);
    loadCfop(db);
    loadUnidades(db);
    loadModelos(db);
    loadEnquadramento(db);
    loadCest(db);
    loadClassTrib(db);
}

}  // namespace db::seed

namespace db {

void seedReference(sql::Connection &db)
{
    // The whole set shares one mark: either all the tables are loaded under it, or the body is
    // skipped.
    seed::runOnce(db, QStringLiteral("REFERENCIA"), [&] { seed::loadReference(db); });
}

// Fills CLASFISCEX in a database that has the reference mark but no exception rows. No mark of its
// own is written; the row count is what stops a second load.
void seedNcmExceptions(sql::Connection &db)
{
    const qint64 loaded =
        seed::countOf(db, QStringLiteral("SELECT COUNT(*) FROM CARGAINICIAL WHERE NMCARGA = ?"),
                      {QStringLiteral("REFERENCIA")});
    // Without the reference mark there is nothing to complete, since the full load brings the
    // exceptions along with the base rows.
    if (loaded == 0 || seed::countOf(db, QStringLiteral("SELECT COUNT(*) FROM CLASFISCEX")) > 0)
        return;
    try {
        // Called only to see whether it throws. Probing the folder separately keeps the catch
        // narrow, so errors from the load below still reach the caller.
        seedDirectory();
    } catch (const sql::DatabaseError &) {
        return;  // no seed files here: the exceptions wait for a load by other means
    }
    seed::loadNcm(db, seed::NcmRows::ExceptionsOnly);
}

void seedDemo(sql::Connection &db)
{
    // Runs outside the demo's runOnce(), so the reference data commits under its own mark before
    // the demo starts.
    seedReference(db);
    // The four loaders share one transaction and one mark, and run in this order.
    seed::runOnce(db, QStringLiteral("DEMONSTRACAO"), [&] {
        seed::loadDemoRegistries(db);
        seed::loadDemoTaxes(db);
        seed::loadDemoCst(db);
        seed::loadDemoRules(db);
    });
}

}  // namespace db
