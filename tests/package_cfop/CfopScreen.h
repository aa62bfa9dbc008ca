#pragma once

#include "tests/package_detailsave/DetailScreen.h"
#include "tests/package_pages/CallLog.h"

#include "cfop/CfopChecks.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"
#include "rules/Cli_vtr80900.h"
#include "taxdetail/LevelController.h"

#include <initializer_list>
#include <ostream>

using namespace Qt::StringLiterals;

// Texts in failures read as texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The main screen on the sales rule, its CFOP records replaced by each case with the ones
// it needs, stored as another user would and loaded at the three levels.
class CfopScreenTest : public DetailScreenTest
{
public:
    enum Level { Padrao, NCM, Produto };

protected:
    // A stored CFOP record: the NCM (CDCLASFISC) or the product (CDPRODUTO) at those
    // levels, nothing at the default one.
    struct Stored
    {
        Level level;
        const char *scopeKey;
        const char *cfop;
        const char *scope;
    };

    void SetUp() override
    {
        DetailScreenTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_FALSE(form->cdsCadastroCFOP->isEmpty()) << "the filter loads the CFOP list";
    }

    void TearDown() override
    {
        if (form) {
            for (const Level level : {Padrao, NCM, Produto}) {
                frame::RecordSet &set = records(level);
                if (set.state() != u"browse"_s)
                    set.cancel();
                set.cancelUpdates();
            }
            form->cdsMensagem->cancelUpdates();
            // Closing asks whether to activate the rule a save made inactive: not now.
            const Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
            if (unit.stControlaAtivacao == u"S" && unit.stRegraControlada == QLatin1String(kRule))
                interaction.answerAlert(1);
        }
        DetailScreenTest::TearDown();
    }

    frame::RecordSet &records(Level level) const { return form->cfopLevel(level).set(); }
    frame::RecordSet &copy(Level level) const { return form->cfopLevel(level).aux(); }
    frame::DbGrid &grid(Level level) const { return form->cfopLevel(level).grid(); }
    cfop::CfopChecks &checks(Level level) const { return form->cfopChecks(level); }

    static QString table(Level level)
    {
        static const char *const names[] = {"CFOPREGRAPADRAO", "CFOPREGRANCM", "CFOPREGRAPRODUTO"};
        return QLatin1String(names[level]);
    }
    static QString scopeColumn(Level level)
    {
        return level == NCM ? u"CDCLASFISC"_s : level == Produto ? u"CDPRODUTO"_s : QString();
    }

    // The sales rule's CFOP records and their messages become `rows`; the levels reload.
    void storeOnly(std::initializer_list<Stored> rows)
    {
        for (const Level level : {Padrao, NCM, Produto})
            exec(u"DELETE FROM %1 WHERE CDREGRAFISC = '0000000001'"_s.arg(table(level)));
        exec(u"DELETE FROM MENSCFOPREGRA WHERE CDREGRAFISC = '0000000001'"_s);
        for (const Stored &row : rows)
            storeAsAnotherUser(row);
        reload();
    }

    static void storeAsAnotherUser(const Stored &row)
    {
        const QString scopeColumn = CfopScreenTest::scopeColumn(row.level);
        const QString extraColumn = scopeColumn.isEmpty() ? QString() : u", "_s + scopeColumn;
        const QString extraValue =
            scopeColumn.isEmpty() ? QString() : u", '%1'"_s.arg(QLatin1String(row.scopeKey));
        exec(
            u"INSERT INTO %1 (CDREGRAFISC, CDFISCOPER, IDCFOPINTEREST%2) "
            "VALUES ('0000000001', '%3', '%4'%5)"_s.arg(table(row.level), extraColumn,
                                                        QLatin1String(row.cfop),
                                                        QLatin1String(row.scope), extraValue));
    }

    void reload()
    {
        for (const Level level : {Padrao, NCM, Produto})
            ASSERT_TRUE(act([&] { form->cfopLevel(level).refresh(); }))
                << lastMessage().toStdString();
    }

    // The level's tab on the CFOP page, as the user picks it: a level newly shown loads.
    void show(Level level)
    {
        form->pgcDadosFiscais->setCurrentWidget(form->tshCFOP);
        form->pgcCFOP->setCurrentWidget(form->cfopLevel(level).page());
    }

    // A record of the level, as the user would post it: inserted (at the end, the level's
    // way) or the current one edited; `fill` types its values. False when the post or its
    // save ended in an error.
    bool post(Level level, bool insert, const std::function<void(frame::RecordSet &)> &fill)
    {
        show(level);
        frame::RecordSet &set = records(level);
        return act([&] {
            if (insert)
                form->cfopLevel(level).insert();
            else
                set.edit();
            fill(set);
            set.post();
        });
    }

    static void setText(frame::RecordSet &set, const char16_t *field, const QString &value)
    {
        set.fieldByName(QStringView(field))->setValue(value);
    }

    // How many records of the level the database holds for the sales rule, with `where`.
    static int storedCount(Level level, const QString &where)
    {
        return scalar(u"SELECT COUNT(*) FROM %1 WHERE CDREGRAFISC = '0000000001' AND %2"_s.arg(
                          table(level), where))
            .toInt();
    }

    QString msg(const char *key) const { return form->msgPadrao.Msg(QLatin1String(key)); }
    bool ruleStoredActive() const
    {
        return scalar(u"SELECT IDATIVREGRAFISC FROM REGRAFISCAL WHERE CDREGRAFISC = '0000000001'"_s)
                   .toString() == u"S";
    }
};
