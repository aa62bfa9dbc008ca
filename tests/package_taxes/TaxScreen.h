/*
 * Opens the main screen for a test and keeps `taxes` as a shortcut to the form's own tax record
 * set, so the pointer is valid only while `form` lives. A test first picks a rule with showRule,
 * which makes the tax list follow, and then a row of that list with showTax.
 */
#pragma once

#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "rules/TfrmParamFiscCent.h"

#include <QPointer>
#include <QSqlQuery>

// The main screen open on the demo data with the tax list of one rule shown.
class TaxScreenTest : public PackageTest
{
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        form = openMainScreen(interaction);
        ASSERT_TRUE(form);
        taxes = form->cdsImposto;
    }

    void TearDown() override
    {
        if (form) {
            // An open record is cancelled before the cached changes are dropped, and both happen
            // while the form still exists.
            if (taxes->state() != QStringLiteral("browse"))
                taxes->cancel();
            taxes->cancelUpdates();
            form->close();
        }
        settle();
        PackageTest::TearDown();
    }

    void showRule(const char *rule)
    {
        ASSERT_TRUE(
            form->cdsRegra->locate(QStringLiteral("CDREGRAFISC"), QString::fromLatin1(rule)));
        // Read from the tax list, not from cdsRegra, to prove that the detail list followed the
        // rule.
        ASSERT_EQ(taxes->fieldText(QStringLiteral("CDREGRAFISC")), QString::fromLatin1(rule));
    }

    // One tax can be listed for both origins, so the code alone would not pick a row.
    bool showTax(const char *tax, const char *origin)
    {
        return taxes->locateValues({QStringLiteral("CDIMPOSTO"), QStringLiteral("IDORIGEMPRODIMP")},
                                   {QString::fromLatin1(tax), QString::fromLatin1(origin)});
    }

    // The last error the user was shown ("" when none).
    QString lastError() const
    {
        const auto shown = interaction.entries(testsupport::ScriptedInteraction::Kind::Message);
        return shown.isEmpty() ? QString() : shown.last().text;
    }

    static int count(const QString &sql)
    {
        QSqlQuery query(database());
        // A failed query gives -1, which cannot pass for a count of 0.
        if (!query.exec(sql) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    static void exec(const QString &sql)
    {
        QSqlQuery query(database());
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }

    QPointer<TfrmParamFiscCent> form;
    frame::RecordSet *taxes = nullptr;
};
