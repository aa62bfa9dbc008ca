/*
 * Opens the main screen on a database whose sales rule has been set active, and gives the derived
 * tests the means to drive it and check the result. A test picks a tax with showTax, changes a
 * record inside act, then compares the record sets with what scalar reads straight from the
 * database. The form and the scripted interaction are shared by all helpers, so they work only
 * after SetUp has run to its end.
 */
#pragma once

#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/Dispatch.h"
#include "frame/core/RecordSet.h"
#include "rules/TfrmParamFiscCent.h"

#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// The main screen on the demo data, the sales rule (active, with details at the three
// levels) as it was seeded: every case starts with it active and its ICMS details whole.
class DetailScreenTest : public PackageTest
{
protected:
    // The SQL texts here and in the tests spell this code out, so a change must reach them too.
    static constexpr const char *kRule = "0000000001";

    void SetUp() override
    {
        PackageTest::SetUp();
        // A skip in the base only returns from the base's SetUp, so each level of SetUp has to
        // stop by itself; form then stays null.
        if (IsSkipped())
            return;
        // Saving a detail turns the rule inactive, so the flag is put back before the screen
        // opens.
        exec(
            QStringLiteral("UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'S' "
                           "WHERE CDREGRAFISC = '0000000001'"));
        form = openMainScreen(interaction);
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->cdsRegra->locate(QStringLiteral("CDREGRAFISC"), QLatin1String(kRule)));
    }

    void TearDown() override
    {
        // Null after a skip or a failed opening.
        if (form) {
            for (frame::RecordSet *set : {form->cdsImpostoPadrao, form->cdsImpostoNCM,
                                          form->cdsImpostoProduto, form->cdsImposto}) {
                if (set->state() != QStringLiteral("browse"))
                    set->cancel();
                // A change the server refused is still pending in browse state, where cancel is
                // not called.
                set->cancelUpdates();
            }
            form->close();
        }
        settle();
        PackageTest::TearDown();
    }

    // The level sets then hold that tax's details: "01" with "N" gives two default records, "02"
    // with "N" one.
    bool showTax(const char *tax, const char *origin)
    {
        return form->cdsImposto->locateValues(
            {QStringLiteral("CDIMPOSTO"), QStringLiteral("IDORIGEMPRODIMP")},
            {QString::fromLatin1(tax), QString::fromLatin1(origin)});
    }

    // Runs a user action the way the toolbar does; false when it ended in an error.
    static bool act(const std::function<void()> &action)
    {
        return frame::guarded(QStringLiteral("action"), action);
    }

    static QString text(const frame::RecordSet &set, const char16_t *field)
    {
        return set.fieldByName(QStringView(field))->asString();
    }

    QString lastMessage() const
    {
        const QStringList shown = interaction.texts();
        return shown.isEmpty() ? QString() : shown.last();
    }

    // An invalid value means a failed statement as well as a result without rows.
    static QVariant scalar(const QString &sql)
    {
        QSqlQuery query(database());
        if (!query.exec(sql) || !query.next())
            return QVariant();
        return query.value(0);
    }

    // A failure marks the test failed but returns only from here; the caller runs on.
    static void exec(const QString &sql)
    {
        QSqlQuery query(database());
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }

    // A stored default record copied under another sequence, as another user would save it.
    static void copyDefaultRecord(const QString &tax, const QString &sequence,
                                  const QString &copySequence)
    {
        QSqlQuery row(database());
        ASSERT_TRUE(row.exec(QStringLiteral("SELECT * FROM DADOSFISCPADRAO WHERE "
                                            "CDREGRAFISC = '0000000001' AND CDIMPOSTO = '%1' AND "
                                            "NRSEQDADOSFISC = '%2'")
                                 .arg(tax, sequence)));
        ASSERT_TRUE(row.next());
        const QSqlRecord record = row.record();
        QStringList names, marks;
        for (int i = 0; i < record.count(); ++i) {
            names << record.fieldName(i);
            marks << QStringLiteral("?");
        }
        QSqlQuery insert(database());
        insert.prepare(QStringLiteral("INSERT INTO DADOSFISCPADRAO (%1) VALUES (%2)")
                           .arg(names.join(u','), marks.join(u',')));
        for (int i = 0; i < record.count(); ++i) {
            // Drivers may report column names in either case.
            const bool isSequence =
                record.fieldName(i).compare(u"NRSEQDADOSFISC", Qt::CaseInsensitive) == 0;
            insert.addBindValue(isSequence ? QVariant(copySequence) : record.value(i));
        }
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }

    QPointer<TfrmParamFiscCent> form;
};
