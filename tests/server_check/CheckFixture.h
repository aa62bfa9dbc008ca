#pragma once

#include "MethodsFixture.h"

#include <QRegularExpression>
#include <QStringList>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

// Two-digit companies and rule codes "00000001NN": each case of a table builds its own rule
// next to the others on one database, so the cases share the tax and CST tables below.
class RuleCheckTest : public MethodsTest
{
protected:
    void SetUp() override
    {
        MethodsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run(u"INSERT INTO AGRUPIMPOSTOS VALUES ('0000000001', 'Mercadorias')"_s);
        // ICMS needs a CFOP; COFINS has a rate per quantity; ST ranges by packaging.
        run(u"INSERT INTO IMPOSTO (CDIMPOSTO, NMIMPOSTO, CDIMPOSTONFE, IDUTVLRQTDEIMPO, "
            "IDUTRANGEMB) VALUES ('01', 'ICMS', '00', 'N', 'N'), ('03', 'PIS', '50', 'N', 'N'), "
            "('04', 'COFINS', '60', 'S', 'N'), ('05', 'ICMS ST', '05', 'N', 'S')"_s);
        run(u"INSERT INTO DADOSFISCIMPOSTO VALUES ('01', 'S', 'S'), ('03', 'N', 'S'), "
            "('04', 'N', 'S'), ('05', 'N', 'S')"_s);
        // Columns: tax, CST, fiscal codes 1 2 3, per quantity, credit type, revenue nature.
        run(u"INSERT INTO PARAMCST (CDIMPOSTO, CDSITUTRIB, IDUTICDFISCAL1, IDUTICDFISCAL2, "
            "IDUTICDFISCAL3, IDUTIALIQQTCST, IDUTITIPCREDITO, IDUTNATURECEITA) VALUES "
            "('00', '00', 'S', 'N', 'N', 'N', 'N', 'N'), ('50', '01', 'S', 'N', 'N', 'N', 'N', "
            "'N'), "
            "('50', '50', 'S', 'N', 'N', 'N', 'S', 'N'), ('50', '04', 'N', 'S', 'N', 'N', 'N', "
            "'S'), "
            "('60', '01', 'S', 'N', 'N', 'N', 'N', 'N'), ('60', '03', 'S', 'N', 'N', 'S', 'N', "
            "'N'), "
            "('50', '06', 'N', 'S', 'N', 'N', 'N', 'N'), ('50', '49', 'N', 'N', 'S', 'N', 'N', "
            "'N'), "
            "('05', '10', 'S', 'N', 'N', 'N', 'N', 'N')"_s);
        run(u"INSERT INTO ALIQCSTNFE VALUES ('50', '01', 1.65), ('50', '50', 1.65), "
            "('50', '04', 0), ('60', '01', 7.6), ('60', '03', 0.5)"_s);
    }

    static QString ruleCode(int n)
    {
        return QStringLiteral("00000001%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    static QString otherRuleCode(int n)
    {
        return QStringLiteral("00000002%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    static QString company(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

    // A statement whose :rule, :other and :company stand for the rule of case n, a second
    // rule of that case, and the company both bind.
    void run(const QString &text, int n = 0)
    {
        static const QRegularExpression names(u":(rule|other|company)\\b"_s);
        QString statement = text;
        sql::Params params;
        for (const QRegularExpressionMatch &m : names.globalMatch(text)) {
            const QString name = m.captured(1);
            params.append(name == u"rule"_s    ? ruleCode(n)
                          : name == u"other"_s ? otherRuleCode(n)
                                               : company(n));
        }
        statement.replace(names, u"?"_s);
        sql(statement, params);
    }

    // An inactive rule without fiscal groups that passes every check: ICMS and PIS, both
    // mandatory, each with a default record; a default CFOP; one binding of company n.
    void consistentRule(int n)
    {
        run(u"INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC, CDGRUPIMPOSTO, DTVALREGRAFISC, "
            "IDUTGRUPOFISCAL, IDATIVREGRAFISC) VALUES "
            "(:rule, 'Consistente', '0000000001', '2026-01-01T00:00:00.000', 'N', 'N')"_s,
            n);
        run(u"INSERT INTO IMPOSTOREGRA VALUES (:rule, '01', 'N', 'S'), (:rule, '03', 'N', 'S')"_s,
            n);
        run(u"INSERT INTO DADOSFISCPADRAO (CDREGRAFISC, CDIMPOSTO, NRSEQDADOSFISC, "
            "IDORIGEMPRODIMP, CDSITUTRIB, CDFISCAL, VRALIQUOTA, CDFISCOPER) VALUES "
            "(:rule, '01', '0000000001', 'N', '00', '1', 18, '5102'), "
            "(:rule, '03', '0000000002', 'N', '01', '1', 1.65, NULL)"_s,
            n);
        run(u"INSERT INTO CFOPREGRAPADRAO (CDREGRAFISC, CDFISCOPER, IDCFOPINTEREST) "
            "VALUES (:rule, '5102', 'T')"_s,
            n);
        run(u"INSERT INTO VINCFISCREGRA (CDREGRAFISC, NRVINCFISCREGRA, CDEMPRESA, IDENTRSAIDOP, "
            "CDTIPOOPER) VALUES (:rule, '0000000001', :company, 'S', '01')"_s,
            n);
    }

    // The rule's problems as "code|tax|nfe|cst|fiscal code|rate|cfop|level".
    std::vector<std::string> problems(const QString &rule)
    {
        const frame::DataPacket p = load(QStringLiteral("getConsultaErroRegra"), {rule});
        std::vector<std::string> out;
        for (const frame::Row &row : p.rows) {
            QStringList cells;
            for (const char *field : {"IDERRO", "CDIMPOSTO", "CDIMPOSTONFE", "CDSITUTRIB",
                                      "CDFISCAL", "VRALIQUOTA", "CDFISCOPER", "IDCADPADRAO"}) {
                const QVariant v = row.at(p.fieldIndex(QString::fromLatin1(field)));
                cells << (v.isNull()                        ? QString()
                          : v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                            : v.toString());
            }
            out.push_back(cells.join(u'|').toStdString());
        }
        return out;
    }
};
