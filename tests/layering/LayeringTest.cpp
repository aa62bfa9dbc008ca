#include "LayerCheck.h"
#include "LayerRules.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace layering;

namespace {

LayerRules rulesFrom(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    return LayerRules::parse(QString::fromUtf8(file.readAll()));
}

std::string lines(const QStringList &problems)
{
    return problems.join(u'\n').toStdString();
}

}  // namespace

// The whole source tree against cmake/layers.txt: every include runs the declared way and
// no files include each other in a cycle.
TEST(LayerCheck, SourceTreeFollowsTheDeclaredDirection)
{
    const QString root = QStringLiteral(FISCAL_SOURCE_DIR);
    const QStringList problems = checkLayers(root, rulesFrom(root + u"/cmake/layers.txt"_s));
    EXPECT_TRUE(problems.isEmpty()) << lines(problems);
}

// A tree with an include against the direction, a cycle, a file outside every declared
// folder and an admitted include that no longer occurs; the include the rules allow, the
// admitted one and the one of a file outside the tree pass.
TEST(LayerCheck, ReportsEachBreakOfTheFixtureTree)
{
    const QString root = QStringLiteral(FISCAL_LAYERING_FIXTURE);
    const QStringList expected{
        u"stray/Stray.cpp: a pasta não tem camada declarada"_s,
        u"low/Low.h:3: low não pode incluir high/High.h, de high"_s,
        u"ciclo de includes: high/A.h -> high/B.h -> high/A.h"_s,
        u"linha 5: low/Gone.h não inclui mais high/High.h contra a direção; retire a exceção"_s,
    };
    EXPECT_EQ(lines(checkLayers(root, rulesFrom(root + u"/layers.txt"_s))), lines(expected));
}
