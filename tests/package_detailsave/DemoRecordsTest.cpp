#include "DetailScreen.h"

#include "rules/Cli_vtr80900.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

struct LevelTable
{
    const char *table;
    frame::RecordSet *TfrmParamFiscCent::*set;
};

const LevelTable kLevels[] = {
    {"DADOSFISCPADRAO", &TfrmParamFiscCent::cdsImpostoPadrao},
    {"DADOSFISCNCM", &TfrmParamFiscCent::cdsImpostoNCM},
    {"DADOSFISCPRODUTO", &TfrmParamFiscCent::cdsImpostoProduto},
};

// One tax detail record as the demo database holds it.
struct Seeded
{
    const LevelTable *level;
    QString rule, tax, origin, sequence;

    std::string name() const
    {
        return QString(QLatin1String(level->table) + u' ' + rule + u' ' + tax + u'/' + origin +
                       u' ' + sequence)
            .toStdString();
    }
};

QString where(const Seeded &r)
{
    return u"CDREGRAFISC = '%1' AND CDIMPOSTO = '%2' AND NRSEQDADOSFISC = '%3'"_s.arg(r.rule, r.tax,
                                                                                      r.sequence);
}

}  // namespace

// Every tax detail record of the demo data, of every rule and level, opened on the main
// screen and confirmed without a change: the screen's own checks accept it, and the server
// stores it again as it was. The CFOP records are left to the CFOP levels' own tests.
class DemoRecordsTest : public DetailScreenTest
{
protected:
    static QList<Seeded> seededRecords()
    {
        QList<Seeded> all;
        for (const LevelTable &level : kLevels) {
            QSqlQuery query(database());
            EXPECT_TRUE(
                query.exec(u"SELECT CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP, "
                           "NRSEQDADOSFISC FROM %1 ORDER BY CDREGRAFISC, NRSEQDADOSFISC"_s.arg(
                               QLatin1String(level.table))));
            while (query.next()) {
                all.append({&level, query.value(0).toString(), query.value(1).toString(),
                            query.value(2).toString(), query.value(3).toString()});
            }
        }
        return all;
    }

    // The stored columns of the record, each as "NAME=value" ("NAME=null" for null).
    static QStringList storedRow(const Seeded &r)
    {
        QSqlQuery query(database());
        QStringList row;
        if (!query.exec(u"SELECT * FROM %1 WHERE "_s.arg(QLatin1String(r.level->table)) +
                        where(r)) ||
            !query.next())
            return row;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            const QVariant value = record.value(i);
            row << record.fieldName(i).toUpper() + u'=' +
                       (value.isNull() ? u"null"_s : value.toString());
        }
        return row;
    }

    // The updates the server wrote down for the record.
    static int updatesAudited(const Seeded &r)
    {
        return scalar(
                   u"SELECT COUNT(*) FROM AUDITLOG WHERE NMTABELA = '%1' AND IDOPERACAO = 'U' "
                   "AND DSCHAVE LIKE '%%2%'"_s.arg(QLatin1String(r.level->table), r.sequence))
            .toInt();
    }

    // Puts the screen on the record: its rule, its tax and, in its level, the record itself.
    bool show(const Seeded &r)
    {
        if (text(*form->cdsRegra, u"CDREGRAFISC") != r.rule) {
            // Leaving a rule a save made inactive asks whether to activate it: not now.
            if (Cli_vtr80900::unit().stControlaAtivacao == u"S")
                interaction.answerAlert(1);
            if (!form->cdsRegra->locate(u"CDREGRAFISC"_s, r.rule))
                return false;
        }
        if (!showTax(r.tax.toLatin1().constData(), r.origin.toLatin1().constData()))
            return false;
        return (form->*(r.level->set))->locateValue(u"NRSEQDADOSFISC"_s, r.sequence);
    }

    // What the user was shown besides the notice that a save made the rule inactive.
    QStringList shownBesidesDeactivation() const
    {
        QStringList shown = interaction.texts();
        shown.removeAll(form->msgPadrao.Msg(u"Regra_Desativada"_s));
        return shown;
    }
};

TEST_F(DemoRecordsTest, EverySeededTaxDetailIsAcceptedAsItIsAndStoredAgainUnchanged)
{
    const QList<Seeded> records = seededRecords();
    for (const LevelTable &level : kLevels) {
        EXPECT_TRUE(std::any_of(records.cbegin(), records.cend(),
                                [&](const Seeded &r) { return r.level == &level; }))
            << level.table << " holds no demo record";
    }
    for (const Seeded &r : records) {
        SCOPED_TRACE(r.name());
        ASSERT_TRUE(show(r));
        frame::RecordSet &details = *(form->*(r.level->set));
        const QStringList before = storedRow(r);
        const int audited = updatesAudited(r);
        interaction.clear();
        const bool accepted = act([&] {
            details.edit();
            details.post();
        });
        EXPECT_TRUE(accepted) << lastMessage().toStdString();
        EXPECT_EQ(shownBesidesDeactivation().join(u'\n').toStdString(), "");
        EXPECT_EQ(details.changeCount(), 0);
        EXPECT_EQ(updatesAudited(r), audited + 1) << "the server saved the record";
        const QStringList after = storedRow(r);
        QStringList changed;
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (i >= after.size() || after.at(i) != before.at(i))
                changed << before.at(i) + u" -> "_s + after.value(i);
        }
        EXPECT_EQ(changed.join(u", "_s).toStdString(), "")
            << "the seed holds what the screen saves";
        EXPECT_EQ(interaction.busyDepth(), 0);
        if (details.state() != u"browse"_s)
            details.cancel();
        details.cancelUpdates();
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty())
        << interaction.unexpected().join(u'\n').toStdString();
}
