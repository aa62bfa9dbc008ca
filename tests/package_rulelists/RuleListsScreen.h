#pragma once

#include "../package_pages/CallLog.h"
#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/Dispatch.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"
#include "rules/Cli_vtr80900.h"
#include "rules/TfrmParamFiscCent.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>

#include <functional>

// The main screen on the demo data, with its server calls logged (on SQLite, and registered
// once more on PostgreSQL). Every case starts from the seeded lists: the purchase rule uses
// fiscal groups and has 001 and 003, the sales rule uses none and has one message; both start
// active, so a saved change shows.
class RuleListsScreenTest : public PackageTest
{
protected:
    static constexpr const char *kGroupedRule = "0000000002";
    static constexpr const char *kSalesRule = "0000000001";
    static constexpr const char *kSalesMessage = "0000000001";
    static constexpr const char16_t *kSalesText =
        u"Operação sujeita ao regulamento do ICMS do Estado de São Paulo.";

    void SetUp() override
    {
        PackageTest::SetUp();
        if (IsSkipped())
            return;
        exec(
            QStringLiteral("UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'S' "
                           "WHERE CDREGRAFISC IN ('0000000001', '0000000002')"));
        exec(QStringLiteral("DELETE FROM GRUPOFISCREGRA WHERE CDREGRAFISC = '0000000002'"));
        for (const char *group : {"001", "003"})
            exec(QStringLiteral("INSERT INTO GRUPOFISCREGRA (CDREGRAFISC, CDGRUPOFISC) "
                                "VALUES ('0000000002', '%1')")
                     .arg(QLatin1String(group)));
        exec(QStringLiteral("DELETE FROM MENSREGRAFISC WHERE CDREGRAFISC = '0000000001'"));
        exec(QStringLiteral("INSERT INTO MENSREGRAFISC (CDREGRAFISC, NRMENSREGRAFISC, "
                            "DSMENSREGRAFISC) VALUES ('0000000001', '0000000001', '%1')")
                 .arg(QString::fromUtf16(kSalesText)));
        form = openMainScreen(interaction);
        ASSERT_TRUE(form);
        log.attach(form->netParamFiscCent);
    }

    void TearDown() override
    {
        if (form) {
            // Nothing left pending here is meant to reach the server.
            for (frame::RecordSet *set : form->findChildren<frame::RecordSet *>()) {
                const auto state = set->dsState();
                if (state == frame::RecordSet::State::Edit ||
                    state == frame::RecordSet::State::Insert)
                    set->cancel();
                if (set->isActive())
                    set->cancelUpdates();
            }
            // A rule a saved change made inactive would ask to be activated on the close.
            Cli_vtr80900::unit().stControlaAtivacao = QStringLiteral("N");
            form->close();
        }
        settle();
        PackageTest::TearDown();
    }

    // The rule becomes current, then its page is shown as the user shows it (the change
    // step loads its list) and its grid takes the focus.
    void showRuleList(const char *rule, QWidget *page, frame::DbGrid *grid)
    {
        ASSERT_TRUE(form->cdsRegra->locateValue(u"CDREGRAFISC", QString::fromLatin1(rule)));
        // Shown again, so that its list is read anew.
        if (form->pgcDadosFiscais->activePage() == page)
            form->pgcDadosFiscais->setCurrentWidget(form->tshImpostoPrincipal);
        form->pgcDadosFiscais->setCurrentWidget(page);
        ASSERT_EQ(form->pgcDadosFiscais->activePage(), page);
        // From the rule grid, as the user gets there: the toolbar follows the focus.
        focus(form->dbgPadrao);
        focus(grid);
        log.clear();
        interaction.clear();
    }

    static void focus(QWidget *widget)
    {
        widget->setFocus();
        settle();
    }

    // A toolbar action, as the user presses it (its errors are shown, never thrown).
    static void press(QAction *item) { item->trigger(); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(const QString &characters)
    {
        for (const QChar c : characters)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    // Runs a step the way an event of Qt does; false when it ended in an error.
    static bool act(const std::function<void()> &step)
    {
        return frame::guarded(QStringLiteral("action"), step);
    }

    QString lastMessage() const
    {
        const QStringList shown = interaction.texts();
        return shown.isEmpty() ? QString() : shown.last();
    }

    static QString text(const frame::RecordSet &set, const char16_t *field)
    {
        return set.fieldByName(QStringView(field))->asString();
    }

    // A column of the rule's rows as stored, in key order.
    static QStringList stored(const QString &table, const QString &column, const char *rule,
                              const QString &order)
    {
        QSqlQuery query(database());
        query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE CDREGRAFISC = '%3' ORDER BY %4")
                       .arg(column, table, QLatin1String(rule), order));
        QStringList values;
        while (query.next())
            values << query.value(0).toString().trimmed();
        return values;
    }
    static QStringList storedGroups()
    {
        return stored(QStringLiteral("GRUPOFISCREGRA"), QStringLiteral("CDGRUPOFISC"), kGroupedRule,
                      QStringLiteral("CDGRUPOFISC"));
    }
    static QStringList storedMessages()
    {
        return stored(QStringLiteral("MENSREGRAFISC"), QStringLiteral("DSMENSREGRAFISC"),
                      kSalesRule, QStringLiteral("NRMENSREGRAFISC"));
    }
    static QString storedActive(const char *rule)
    {
        const QStringList flags =
            stored(QStringLiteral("REGRAFISCAL"), QStringLiteral("IDATIVREGRAFISC"), rule,
                   QStringLiteral("CDREGRAFISC"));
        return flags.value(0);
    }

    static void exec(const QString &sql)
    {
        QSqlQuery query(database());
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }

    // The values of one field over a record set's rows, in their order; the current row
    // stays where it is.
    static QStringList column(const frame::RecordSet &set, const char16_t *field)
    {
        QStringList values;
        const frame::Field *read = set.fieldByName(QStringView(field));
        for (int row = 0; row < set.recordCount(); ++row) {
            const frame::RecordSet::RowReader reader(set, row);
            values << read->asString();
        }
        return values;
    }

    QPointer<TfrmParamFiscCent> form;
    CallLog log;
};
