#pragma once

#include "tests/package_pages/CallLog.h"
#include "tests/package_taxes/TaxScreen.h"

#include "frame/core/Dispatch.h"
#include "taxdetail/LevelController.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

#include <ostream>

// Texts in failures read as texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The main screen on one tax of a rule, with the three detail levels to post records into.
class ChainScreenTest : public TaxScreenTest
{
protected:
    enum Level { Padrao, NCM, Produto };

    void TearDown() override
    {
        if (form) {
            for (const Level level : {Padrao, NCM, Produto})
                discard(level);
        }
        TaxScreenTest::TearDown();
    }

    void openTax(const char *rule, const char *tax)
    {
        showRule(rule);
        ASSERT_TRUE(showTax(tax, "N")) << tax;
    }

    // Gives the draft rule the tax `tax` of national origin, once for the suite's database.
    static void addToDraftRule(const char *tax)
    {
        const QString code = QString::fromLatin1(tax);
        if (count(u"SELECT COUNT(*) FROM IMPOSTOREGRA WHERE CDREGRAFISC = '0000000005' AND "_s +
                  u"CDIMPOSTO = '"_s + code + u"'"_s) == 0)
            exec(u"INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP, "_s +
                 u"IDIMPOBRIGREGRA) VALUES ('0000000005', '"_s + code + u"', 'N', 'S')"_s);
    }

    frame::RecordSet *details(Level level) const
    {
        return level == Padrao ? form->cdsImpostoPadrao
               : level == NCM  ? form->cdsImpostoNCM
                               : form->cdsImpostoProduto;
    }
    frame::DbGrid *grid(Level level) const
    {
        return level == Padrao ? form->dbgImpostoPadrao
               : level == NCM  ? form->dbgNCM
                               : form->dbgImpostoProduto;
    }
    taxdetail::LevelController &controller(Level level) const { return form->taxLevel(level); }

    // A record of the level's key for the demo data (the NCM of beer, the notebook).
    static QVariantMap keyOf(Level level)
    {
        if (level == NCM)
            return {{QStringLiteral("CDCLASFISC"), QStringLiteral("22030000")}};
        if (level == Produto)
            return {{QStringLiteral("CDARVPROD"), QStringLiteral("01.002")}};
        return {};
    }

    // A new record with `values` (texts for text fields, numbers for rates; an invalid
    // QVariant for null) over the level's key and the values a new record starts with,
    // posted as the toolbar's confirm does. The
    // message the user saw, "" when the record was accepted.
    QString post(Level level, const QVariantMap &values)
    {
        interaction.clear();
        frame::RecordSet &set = *details(level);
        set.append();
        QVariantMap all = keyOf(level);
        all.insert(values);
        // A side's type first, as the user chooses it: writing it empties the side.
        for (const QString &type :
             {QStringLiteral("IDTIPOORIGFISC"), QStringLiteral("IDTIPODESTFISC")}) {
            if (all.contains(type))
                set.fieldByName(type)->setValue(all.take(type));
        }
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            set.fieldByName(it.key())->setValue(it.value());
        // The chain is what these cases check: an accepted record stays on the client, for
        // discard() to drop, instead of going on to the level's save and the server's checks.
        set.events().afterPost = nullptr;
        const bool accepted = frame::guarded(QStringLiteral("post"), [&] { set.post(); });
        EXPECT_EQ(interaction.busyDepth(), 0);
        EXPECT_EQ(accepted, lastError().isEmpty()) << lastError().toStdString();
        return accepted ? QString() : lastError();
    }

    // A stored value of the level's current record, as text.
    QString value(Level level, const char *fieldName) const
    {
        return details(level)->fieldValue(QString::fromLatin1(fieldName)).toString();
    }

    // Drops what a case left in the level: the row being edited and the accepted ones.
    void discard(Level level)
    {
        frame::RecordSet &set = *details(level);
        if (set.state() != QStringLiteral("browse"))
            set.cancel();
        set.cancelUpdates();
    }
};

inline const char *levelName(int level)
{
    static const char *const names[] = {"padrão", "NCM", "produto"};
    return names[level];
}
