#include "db/Keys.h"
#include "db/SeedSupport.h"
#include "db/Sql.h"

#include <QVariantMap>

// Four demo rules: an active sales rule with details at the three levels, CFOPs, messages
// and bindings; an inactive purchase rule that uses fiscal groups; an active service rule
// bound by company only; an inactive rule for the 2026 IBS/CBS test rates.

namespace db::seed {

namespace {

// Inserts one row given as field -> value; the statement is built from the map's own keys.
void insertMap(QSqlDatabase &db, const QString &table, const QVariantMap &row)
{
    insertRows(db, table, row.keys(), {row.values()});
}

// The starting values of a new tax detail record, as the screens set them.
QVariantMap detailDefaults()
{
    return {{s("IDCSTINTEREST"), s("T")},  {s("IDCSTINTERNA"), s("T")},
            {s("IDMODBCNFE"), s("3")},     {s("IDMODBCSTNFE"), s("4")},
            {s("IDMOTIDESSTNFE"), s("9")}, {s("IDPMCBASECA"), s("N")},
            {s("IDCONSMVAPMC"), s("3")},   {s("IDCONSCOMPBCPMC"), s("3")},
            {s("IDTIPODESTFISC"), s("T")}, {s("IDTIPOORIGFISC"), s("T")},
            {s("CDMENSAGEM"), s("N")},     {s("IDDIFALIQCUSPR"), s("N")},
            {s("IDDIFEALIQ"), s("N")},     {s("IDCONSDIFALIQ"), s("N")},
            {s("IDIMPODESONERA"), s("N")}, {s("IDCONSDESONVRNF"), s("N")},
            {s("IDNUTREDBCFECP"), s("N")}};
}

class DemoRules
{
public:
    explicit DemoRules(QSqlDatabase &db) : m_db(db) {}

    void rule(const char *code, const char *name, const char *group, const QVariant &from,
              const char *usesGroups, const char *active, const char *note)
    {
        insertMap(m_db, s("REGRAFISCAL"),
                  {{s("CDREGRAFISC"), s(code)},
                   {s("NMREGRAFISC"), s(name)},
                   {s("CDGRUPIMPOSTO"), s(group)},
                   {s("DTVALREGRAFISC"), from},
                   {s("IDUTGRUPOFISCAL"), s(usesGroups)},
                   {s("IDATIVREGRAFISC"), s(active)},
                   {s("DSMENSREGRAFISC"), s(note)}});
        m_rule = s(code);
    }

    void tax(const char *tax, const char *origin, const char *mandatory)
    {
        insertMap(m_db, s("IMPOSTOREGRA"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("CDIMPOSTO"), s(tax)},
                   {s("IDORIGEMPRODIMP"), s(origin)},
                   {s("IDIMPOBRIGREGRA"), s(mandatory)}});
    }

    // A detail record of the current rule; returns its sequence.
    QString detail(const char *table, const char *tax, const char *origin, QVariantMap values)
    {
        QVariantMap row = detailDefaults();
        row.insert(values);
        const QString seq = tenDigits(++m_lastDetail);
        row.insert(s("CDREGRAFISC"), m_rule);
        row.insert(s("CDIMPOSTO"), s(tax));
        row.insert(s("IDORIGEMPRODIMP"), s(origin));
        row.insert(s("NRSEQDADOSFISC"), seq);
        insertMap(m_db, s(table), row);
        return seq;
    }

    void cfop(const char *table, const char *cfop, const char *scope, QVariantMap extra = {})
    {
        QVariantMap row{{s("CDREGRAFISC"), m_rule},      {s("CDFISCOPER"), s(cfop)},
                        {s("IDCFOPINTEREST"), s(scope)}, {s("IDDIFEALIQ"), s("N")},
                        {s("IDDIFALIQCUSPR"), s("N")},   {s("CDMENSAGEM"), s("N")}};
        row.insert(extra);
        insertMap(m_db, s(table), row);
    }

    void group(const char *code)
    {
        insertMap(m_db, s("GRUPOFISCREGRA"),
                  {{s("CDREGRAFISC"), m_rule}, {s("CDGRUPOFISC"), s(code)}});
    }

    void message(const char *text)
    {
        insertMap(m_db, s("MENSREGRAFISC"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("NRMENSREGRAFISC"), tenDigits(++m_lastMessage)},
                   {s("DSMENSREGRAFISC"), s(text)}});
    }

    // A binding of the current rule: company, direction, operation type, registration,
    // fiscal group (empty texts for the fields not considered) and its priority class.
    QString binding(const char *company, const char *direction, const char *operation,
                    const char *registration, const char *group, double priority)
    {
        const QString number = tenDigits(++m_lastBinding);
        insertMap(m_db, s("VINCFISCREGRA"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("NRVINCFISCREGRA"), number},
                   {s("CDEMPRESA"), s(company)},
                   {s("IDENTRSAIDOP"), textOrNull(s(direction))},
                   {s("CDTIPOOPER"), textOrNull(s(operation))},
                   {s("CDINSCESTA"), textOrNull(s(registration))},
                   {s("CDGRUPOFISC"), textOrNull(s(group))},
                   {s("DTVALVINCFISC"), nullDate()},
                   {s("NRORDPRIORIDADE"), priority}});
        return number;
    }

    void bindingMessage(const QString &binding, const char *text)
    {
        insertMap(m_db, s("MENSVINCFISC"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("NRVINCFISCREGRA"), binding},
                   {s("NRMENSREGRAFISC"), tenDigits(++m_lastMessage)},
                   {s("DSMENSREGRAFISC"), s(text)}});
    }

    void detailMessage(const char *tax, const QString &seq, const char *ncm, const char *text)
    {
        insertMap(m_db, s("MENSDADOSFISC"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("CDIMPOSTO"), s(tax)},
                   {s("NRSEQDADOSFISC"), seq},
                   {s("NRSEQMSG"), s("0001")},
                   {s("CDCLASFISC"), s(ncm)},
                   {s("DSMENSAGEM"), s(text)}});
    }

    // The sequences continue after the demo's own numbers.
    void raiseKeys(int rules)
    {
        raiseKey(m_db, keys::ruleCode(), rules);
        raiseKey(m_db, keys::detailSequence(), m_lastDetail);
        raiseKey(m_db, keys::bindingNumber(), m_lastBinding);
        raiseKey(m_db, keys::messageNumber(), m_lastMessage);
    }

private:
    QSqlDatabase &m_db;
    QString m_rule;
    qint64 m_lastDetail = 0;
    qint64 m_lastBinding = 0;
    qint64 m_lastMessage = 0;
};

const char *const kDefault = "DADOSFISCPADRAO";

void salesRule(DemoRules &d)
{
    d.rule("0000000001", "Venda de mercadorias - SP", "0000000001", day(2026, 1, 1), "N", "S",
           "Regra padrão das vendas de mercadorias.");
    d.tax("01", "N", "S");
    d.tax("01", "E", "S");
    d.tax("02", "N", "N");
    d.tax("03", "N", "S");
    d.tax("04", "N", "S");
    const QVariantMap inState{{s("IDTIPOORIGFISC"), s("E")}, {s("CDPAISORIG"), s("1058")},
                              {s("SGESTAORIG"), s("SP")},    {s("IDTIPODESTFISC"), s("E")},
                              {s("CDPAISDEST"), s("1058")},  {s("SGESTADEST"), s("SP")},
                              {s("IDCSTINTEREST"), s("E")},  {s("IDCSTINTERNA"), s("N")}};
    QVariantMap icms = inState;
    icms.insert({{s("CDSITUTRIB"), s("00")},
                 {s("CDFISCAL"), s("1")},
                 {s("VRALIQUOTA"), 18.0},
                 {s("CDFISCOPER"), s("102")}});
    d.detail(kDefault, "01", "N", icms);
    d.detail(kDefault, "01", "N",
             {{s("CDSITUTRIB"), s("00")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 12.0},
              {s("IDCSTINTEREST"), s("I")},
              {s("CDFISCOPER"), s("102")}});
    d.detail(kDefault, "01", "E",
             {{s("CDSITUTRIB"), s("00")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 4.0},
              {s("IDCSTINTEREST"), s("I")},
              {s("CDFISCOPER"), s("102")}});
    d.detail(kDefault, "02", "N",
             {{s("CDSITUTRIB"), s("50")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 0.0},
              {s("CDENQLEGALIPI"), s("999")}});
    d.detail(kDefault, "03", "N",
             {{s("CDSITUTRIB"), s("01")}, {s("CDFISCAL"), s("1")}, {s("VRALIQUOTA"), 1.65}});
    d.detail(kDefault, "04", "N",
             {{s("CDSITUTRIB"), s("01")}, {s("CDFISCAL"), s("1")}, {s("VRALIQUOTA"), 7.6}});
    QVariantMap beer = inState;
    beer.insert({{s("CDCLASFISC"), s("22030000")},
                 {s("CDSITUTRIB"), s("00")},
                 {s("CDFISCAL"), s("1")},
                 {s("VRALIQUOTA"), 25.0},
                 {s("CDMENSAGEM"), s("S")}});
    const QString beerIcms = d.detail("DADOSFISCNCM", "01", "N", beer);
    d.detail("DADOSFISCNCM", "02", "N",
             {{s("CDCLASFISC"), s("22030000")},
              {s("CDSITUTRIB"), s("50")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 3.9},
              {s("CDENQLEGALIPI"), s("999")}});
    d.detail("DADOSFISCPRODUTO", "01", "N",
             {{s("CDPRODUTO"), s("0000000002")},
              {s("CDSITUTRIB"), s("20")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 18.0},
              {s("VRPERREDBC"), 33.33}});
    d.detailMessage("01", beerIcms, "22030000", "ICMS retido por substituição tributária.");
    d.cfop("CFOPREGRAPADRAO", "102", "T");
    d.cfop("CFOPREGRANCM", "405", "T", {{s("CDCLASFISC"), s("22030000")}});
    d.cfop("CFOPREGRAPRODUTO", "102", "E",
           {{s("CDPRODUTO"), s("0000000002")}, {s("CDMODDOCFISC"), s("55")}});
    d.message("Operação sujeita ao regulamento do ICMS do Estado de São Paulo.");
    const QString first = d.binding("01", "S", "01", "", "", 6);
    d.binding("03", "S", "01", "", "", 6);
    d.bindingMessage(first, "Venda realizada pela matriz.");
}

void purchaseRule(DemoRules &d)
{
    d.rule("0000000002", "Compras de contribuintes", "0000000001", day(2026, 1, 1), "S", "N",
           "Entradas de revenda e industrialização.");
    d.tax("01", "N", "S");
    d.tax("03", "N", "S");
    d.tax("04", "N", "S");
    d.group("001");
    d.group("003");
    d.detail(kDefault, "01", "N",
             {{s("CDSITUTRIB"), s("00")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 18.0},
              {s("CDFISCOPER"), s("102")}});
    for (const auto &[tax, rate] : {std::pair{"03", 1.65}, std::pair{"04", 7.6}}) {
        d.detail(kDefault, tax, "N",
                 {{s("CDSITUTRIB"), s("50")},
                  {s("CDFISCAL"), s("1")},
                  {s("VRALIQUOTA"), rate},
                  {s("CDTPCRPICOSTNFE"), s("101")},
                  {s("CDNATUBCPCSTNFE"), s("01")}});
    }
    d.cfop("CFOPREGRAPADRAO", "102", "T");
    d.binding("02", "E", "01", "", "001", 2);
    d.binding("02", "E", "02", "", "003", 2);
}

void serviceRule(DemoRules &d)
{
    d.rule("0000000003", "Prestação de serviços", "0000000002", day(2025, 7, 1), "N", "S",
           "Serviços prestados a partir do Paraná.");
    d.tax("09", "N", "S");
    d.tax("10", "N", "N");
    d.tax("03", "N", "S");
    d.tax("04", "N", "S");
    d.detail(kDefault, "09", "N",
             {{s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 5.0},
              {s("IDTIPODESTFISC"), s("E")},
              {s("CDPAISDEST"), s("1058")},
              {s("SGESTADEST"), s("SP")},
              {s("CDMUNIDEST"), s("7107")}});
    d.detail(kDefault, "10", "N",
             {{s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 1.5},
              {s("VRINIFAIXA"), 0.0},
              {s("VRFIMFAIXA"), 999999999.0},
              {s("VRPARDEDUZ"), 0.0}});
    d.detail(kDefault, "03", "N",
             {{s("CDSITUTRIB"), s("01")}, {s("CDFISCAL"), s("1")}, {s("VRALIQUOTA"), 0.65}});
    d.detail(kDefault, "04", "N",
             {{s("CDSITUTRIB"), s("01")}, {s("CDFISCAL"), s("1")}, {s("VRALIQUOTA"), 3.0}});
    d.message("Retenções conforme a legislação do município do tomador.");
    d.binding("03", "", "", "", "", 8);
}

void reformRule(DemoRules &d)
{
    d.rule("0000000004", "Reforma tributária 2026 (teste)", "0000000003", day(2026, 1, 1), "N", "N",
           "Alíquotas de teste do IBS e da CBS.");
    d.tax("07", "N", "S");
    d.tax("08", "N", "S");
    d.detail(kDefault, "07", "N",
             {{s("CDSITUTRIB"), s("000")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 0.1},
              {s("CDCLASSTRIB"), s("000001")}});
    d.detail(kDefault, "08", "N",
             {{s("CDSITUTRIB"), s("000")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 0.9},
              {s("CDCLASSTRIB"), s("000001")}});
}

}  // namespace

void loadDemoRules(QSqlDatabase &db)
{
    DemoRules d(db);
    salesRule(d);
    purchaseRule(d);
    serviceRule(d);
    reformRule(d);
    d.raiseKeys(4);
}

}  // namespace db::seed
