/*
 * Reads from the database what the rule checks work on, so that the checks themselves need no
 * queries. loadRule fills a StoredRule with the taxes, the details of three levels and several
 * counts, while ReferenceData loads two parameter tables whole and answers lookups from memory.
 * Columns are read by position, so each SELECT list and the indexes that read it have to change
 * together.
 */
#include "server/rulecheck/RuleCheckData.h"

#include "server/database/Sql.h"

#include <QSqlQuery>

namespace server::rulecheck {

namespace {

// The three detail levels: table, level code, and whether it stores a packaging range.
struct Level
{
    const char *table;
    const char *code;
    bool ranges;
};

// The order here is the order in which details are loaded, and so the order of equal codes in the
// sorted problem list.
const Level kLevels[] = {
    {"DADOSFISCPADRAO", "S", false},
    {"DADOSFISCNCM", "X", true},
    {"DADOSFISCPRODUTO", "N", false},
};

const char *const kCfopTables[] = {"CFOPREGRAPADRAO", "CFOPREGRANCM", "CFOPREGRAPRODUTO"};

// The flags of the tax of row x, in the order flagsAt reads them.
const char kFlagColumns[] =
    "t.CDIMPOSTONFE, f.IDUTCFOPREGFISC, f.IDUTCSTREGFISC, t.IDUTVLRQTDEIMPO, t.IDUTRANGEMB";
// Left joins keep a record whose tax has no row in either table; its flags then read as empty or
// false instead of the record vanishing from the check.
const char kFlagJoins[] =
    "LEFT JOIN IMPOSTO t ON t.CDIMPOSTO = x.CDIMPOSTO "
    "LEFT JOIN DADOSFISCIMPOSTO f ON f.CDIMPOSTO = x.CDIMPOSTO";

QString text(const QSqlQuery &q, int i)
{
    // Null reads as empty text and surrounding blanks are dropped, so callers can test for a
    // missing value with isEmpty() alone.
    return q.value(i).toString().trimmed();
}

bool yes(const QSqlQuery &q, int i)
{
    // Only "S" or "s" counts as yes; null, empty and other values are no.
    return text(q, i).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

// first is the column where kFlagColumns begins in the caller's SELECT: 3 for taxes, 12 for
// details.
TaxFlags flagsAt(const QSqlQuery &q, int first)
{
    return {text(q, first), yes(q, first + 1), yes(q, first + 2), yes(q, first + 3),
            yes(q, first + 4)};
}

int countOf(const QSqlDatabase &db, const QString &sql, const QString &rule)
{
    QSqlQuery q = exec(db, sql, {rule});
    return q.next() ? q.value(0).toInt() : 0;
}

void loadTaxes(const QSqlDatabase &db, const QString &rule, StoredRule &out)
{
    // A tax stored with two origins gives two entries, which is why later checks compare the
    // origin as well.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT x.CDIMPOSTO, x.IDORIGEMPRODIMP, x.IDIMPOBRIGREGRA, "
                                      "%1 FROM IMPOSTOREGRA x %2 WHERE x.CDREGRAFISC = ? "
                                      "ORDER BY x.CDIMPOSTO, x.IDORIGEMPRODIMP")
                           .arg(QLatin1String(kFlagColumns), QLatin1String(kFlagJoins)),
                       {rule});
    while (q.next())
        out.taxes.append({text(q, 0), text(q, 1), yes(q, 2), flagsAt(q, 3)});
}

bool filled(const QVariant &number)
{
    // Zero counts as not filled in, like null.
    return !number.isNull() && number.toDouble() != 0.0;
}

void loadDetails(const QSqlDatabase &db, const QString &rule, const Level &level, StoredRule &out)
{
    // The NULLs hold the places of columns 9 to 11 for levels without a range, so the flags start
    // at 12 for every table.
    const QString range = level.ranges ? QStringLiteral("x.VRRANGINI, x.VRRANGFIM, x.SGUNIDEMB")
                                       : QStringLiteral("NULL, NULL, NULL");
    QSqlQuery q =
        exec(db,
             QStringLiteral("SELECT x.CDIMPOSTO, x.IDORIGEMPRODIMP, x.CDSITUTRIB, x.CDFISCAL, "
                            "x.VRALIQUOTA, x.CDFISCOPER, x.CDTPCRPICOSTNFE, x.CDNATUBCPCSTNFE, "
                            "x.CDNATUREC, %1, %2 FROM %3 x %4 WHERE x.CDREGRAFISC = ? "
                            "ORDER BY x.CDIMPOSTO, x.NRSEQDADOSFISC")
                 .arg(range, QLatin1String(kFlagColumns), QLatin1String(level.table),
                      QLatin1String(kFlagJoins)),
             {rule});
    while (q.next()) {
        Detail d;
        d.level = QLatin1String(level.code);
        d.tax = text(q, 0);
        d.origin = text(q, 1);
        d.cst = text(q, 2);
        d.fiscal = text(q, 3);
        d.rate = cellFromSql(q.value(4), frame::FieldType::Double);
        d.cfop = text(q, 5);
        d.creditType = text(q, 6);
        d.baseNature = text(q, 7);
        d.revenueNature = text(q, 8);
        // One filled part is enough: 0 to 12 without a unit is a range, 0 to 0 without a unit is
        // not.
        d.hasRange = filled(q.value(9)) || filled(q.value(10)) || !text(q, 11).isEmpty();
        d.flags = flagsAt(q, 12);
        out.details.append(d);
    }
}

// A binding is the same as another when the company and the fields its priority class
// considers match; a filled operation type brings its direction along. Validities overlap
// when each starts (its rule's start) no later than the other ends (open when empty).
const char kHeldElsewhere[] =
    "SELECT COUNT(*) FROM VINCFISCREGRA v JOIN REGRAFISCAL r ON r.CDREGRAFISC = v.CDREGRAFISC "
    "WHERE v.CDREGRAFISC = ? AND EXISTS (SELECT 1 FROM VINCFISCREGRA o "
    "JOIN REGRAFISCAL ro ON ro.CDREGRAFISC = o.CDREGRAFISC "
    "WHERE ro.IDATIVREGRAFISC = 'S' AND o.CDREGRAFISC <> v.CDREGRAFISC "
    "AND o.CDEMPRESA = v.CDEMPRESA "
    "AND COALESCE(o.CDTIPOOPER, '') = COALESCE(v.CDTIPOOPER, '') "
    "AND (COALESCE(v.CDTIPOOPER, '') = '' "
    "OR COALESCE(o.IDENTRSAIDOP, '') = COALESCE(v.IDENTRSAIDOP, '')) "
    "AND COALESCE(o.CDINSCESTA, '') = COALESCE(v.CDINSCESTA, '') "
    "AND COALESCE(o.CDGRUPOFISC, '') = COALESCE(v.CDGRUPOFISC, '') "
    "AND (o.DTVALVINCFISC IS NULL OR o.DTVALVINCFISC >= r.DTVALREGRAFISC) "
    "AND (v.DTVALVINCFISC IS NULL OR v.DTVALVINCFISC >= ro.DTVALREGRAFISC))";

QString key(const QString &a, const QString &b)
{
    // The separator keeps pairs apart that would otherwise join to the same text: "5" and "01"
    // give "5|01", "50" and "1" give "50|1".
    return a.toUpper() + u'|' + b.toUpper();
}

}  // namespace

StoredRule loadRule(const QSqlDatabase &db, const QString &rule)
{
    StoredRule out;
    QSqlQuery q =
        exec(db, QStringLiteral("SELECT IDUTGRUPOFISCAL FROM REGRAFISCAL WHERE CDREGRAFISC = ?"),
             {rule});
    // For an unknown rule exists stays false and the rest keeps its defaults; callers must look at
    // exists first.
    if (!q.next())
        return out;
    out.exists = true;
    out.usesGroups = yes(q, 0);
    loadTaxes(db, rule, out);
    for (const Level &level : kLevels)
        loadDetails(db, rule, level, out);
    for (const char *table : kCfopTables) {
        // Summed over the three tables, since a CFOP record at any level satisfies the check that
        // reads this.
        out.cfopRecords += countOf(db,
                                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDREGRAFISC = ?")
                                       .arg(QLatin1String(table)),
                                   rule);
    }
    out.groups = countOf(
        db, QStringLiteral("SELECT COUNT(*) FROM GRUPOFISCREGRA WHERE CDREGRAFISC = ?"), rule);
    out.bindings = countOf(
        db, QStringLiteral("SELECT COUNT(*) FROM VINCFISCREGRA WHERE CDREGRAFISC = ?"), rule);
    // Counts this rule's own bindings, each once however many other rules clash with it. Both ends
    // are inclusive: if this rule starts on 1 March, another binding that ends on 1 March can
    // still clash, while one that ended the day before cannot.
    out.bindingsHeldElsewhere = countOf(db, QLatin1String(kHeldElsewhere), rule);
    return out;
}

ReferenceData::ReferenceData(const QSqlDatabase &db)
{
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT CDIMPOSTO, CDSITUTRIB, IDUTICDFISCAL1, "
                                      "IDUTICDFISCAL2, IDUTICDFISCAL3, IDUTIALIQQTCST, "
                                      "IDUTITIPCREDITO, IDUTNATURECEITA FROM PARAMCST"),
                       {});
    while (q.next()) {
        // The values must stand in the member order of CstParam. A second row with the same key
        // replaces the first.
        m_cst.insert(key(text(q, 0), text(q, 1)),
                     {yes(q, 2), yes(q, 3), yes(q, 4), yes(q, 5), yes(q, 6), yes(q, 7)});
    }
    QSqlQuery r =
        exec(db, QStringLiteral("SELECT CDIMPOSTO, CDSITUTRIBNFE, VRALIQUOTA FROM ALIQCSTNFE"), {});
    // Unlike above, rows with the same key add up to a list of permitted rates.
    while (r.next())
        m_rates[key(text(r, 0), text(r, 1))].append(r.value(2).toDouble());
}

const CstParam *ReferenceData::cst(const QString &taxCode, const QString &cst) const
{
    // The pointer leads into m_cst, which does not change after construction, so it is valid as
    // long as this object lives. Null means that the CST has no row for that tax.
    const auto it = m_cst.constFind(key(taxCode, cst));
    return it == m_cst.cend() ? nullptr : &it.value();
}

QList<double> ReferenceData::rates(const QString &nfe, const QString &cst) const
{
    // Gives an empty list for an unknown pair, which the rate check treats as nothing permitted.
    return m_rates.value(key(nfe, cst));
}

}  // namespace server::rulecheck
