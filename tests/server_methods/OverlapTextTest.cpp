/*
 * Parses the message catalogue into a hash of key to text, then walks both stages of each overlap
 * level, builds the key of each rule and compares the server's text for it with the catalogue's.
 * The catalogue is read from the source tree under FISCAL_SOURCE_DIR.
 */
#include "server/methods/TaxDetailChecks.h"
#include "taxrules/OverlapRules.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

// The server sends its own copy of the overlap refusals: every message the rules of the three
// levels can give must read as the screen's catalogue has it.

namespace {

QHash<QString, QString> screenCatalogue()
{
    QFile file(QStringLiteral(FISCAL_SOURCE_DIR "/rules/messages/VTR80900.msg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> texts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        // Only the first bar separates: "K1 | a|b" gives the key "K1" and the text " a|b", its
        // leading space kept because the comparison is exact. A key given twice keeps its last
        // text.
        const qsizetype bar = text.indexOf(u'|');
        if (!text.startsWith(u'#') && bar > 0)
            texts.insert(text.left(bar).trimmed(), text.mid(bar + 1));
    }
    return texts;
}

TEST(OverlapTextTest, EveryOverlapMessageReadsAsTheScreensCatalogue)
{
    const QHash<QString, QString> catalogue = screenCatalogue();
    ASSERT_FALSE(catalogue.isEmpty());
    int keys = 0;
    for (taxrules::OverlapLevel level :
         {taxrules::OverlapLevel::Default, taxrules::OverlapLevel::Ncm,
          taxrules::OverlapLevel::Product}) {
        const taxrules::OverlapRules &rules = taxrules::overlapRules(level);
        for (const auto &stage : {rules.stageA, rules.stageB}) {
            for (const taxrules::OverlapRule &rule : stage) {
                const QString key = taxrules::overlapMessageKey(rules, rule);
                SCOPED_TRACE(qPrintable(key));
                ASSERT_TRUE(catalogue.contains(key));
                EXPECT_EQ(server::overlapMessageText(key), catalogue.value(key));
                ++keys;
            }
        }
    }
    // With empty stages the loops would compare nothing and still pass.
    EXPECT_GT(keys, 0) << "the rules of the three levels were read";
}

}  // namespace
