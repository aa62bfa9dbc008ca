#include "RuleScreen.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "rules/RuleActivation.h"
#include "rules/TfrmParamFiscCent.h"
#include "verification/Cli_vtr80910.h"
#include "verification/TfrmErroRegraFiscal.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

// Every cell of a grid as it shows it, row by row.
QList<QStringList> shownCells(const frame::DbGrid &grid)
{
    QList<QStringList> rows;
    const QAbstractItemModel &model = *grid.model();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.append(model.index(r, c).data().toString());
        rows.append(row);
    }
    return rows;
}

// The main screen's list as it reads there, in the error screen's columns.
QList<QStringList> mainScreenTexts(const frame::RecordSet &errors, const frame::DbGrid &shown)
{
    QList<QStringList> rows;
    for (int r = 0; r < errors.recordCount(); ++r) {
        const frame::RecordSet::RowReader reader(errors, r);
        QStringList row;
        for (const frame::GridColumn &column : shown.columns())
            row.append(errors.fieldByName(column.fieldName)->displayText());
        rows.append(row);
    }
    return rows;
}

// What the error screen looked like once shown at the size it opens with.
struct ErrorScreenLook
{
    QList<QStringList> cells;
    QStringList cut;    // columns narrower than their title or one of their texts
    int rightEdge = 0;  // of the last column, in the grid's viewport
    int viewport = 0;   // the viewport's width
    QString label;
};

ErrorScreenLook look(TfrmErroRegraFiscal &screen)
{
    screen.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
    frame::DbGrid &grid = *screen.dbgErro;
    ErrorScreenLook seen{shownCells(grid), {}, 0, grid.viewport()->width(), screen.lblErro->text()};
    // A cell's text needs the delegate's margins on both sides, a title the header's.
    const int cellMargin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const int titleMargin = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin);
    const QFontMetrics cellFont = grid.fontMetrics();
    const QFontMetrics titleFont = grid.horizontalHeader()->fontMetrics();
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        const QString title = grid.model()->headerData(c, Qt::Horizontal).toString();
        int needed = titleFont.horizontalAdvance(title) + titleMargin;
        for (const QStringList &row : seen.cells)
            needed = qMax(needed, cellFont.horizontalAdvance(row.at(c)) + cellMargin);
        if (grid.columnWidth(c) < needed)
            seen.cut.append(
                QStringLiteral("%1 (%2 < %3)").arg(title).arg(grid.columnWidth(c)).arg(needed));
        seen.rightEdge = grid.columnViewportPosition(c) + grid.columnWidth(c);
    }
    return seen;
}

void answerWithLook(testsupport::ScriptedInteraction &interaction, ErrorScreenLook &seen)
{
    interaction.answerModal([&seen](QWidget *w) {
        auto *screen = qobject_cast<TfrmErroRegraFiscal *>(w);
        if (!screen)
            return -1;
        seen = look(*screen);
        screen->btnOK->click();
        return int(QDialog::Accepted);
    });
}

}  // namespace

// The error screen is handed the list; it shows every row as the main screen reads it.
TEST_F(RuleScreenTest, TheErrorListShowsEachProblemAsTheMainScreenReadsIt)
{
    const QString code = moveToRule([&](const QString &c) {
        return !isActive(c) && serverRows(QStringLiteral("getConsultaErroRegra"), c) > 0;
    });
    ASSERT_FALSE(code.isEmpty()) << "the demo data has an inactive rule with problems";
    ErrorScreenLook seen;
    QList<QStringList> expected;
    interaction.answerModal([&](QWidget *w) {
        auto *screen = qobject_cast<TfrmErroRegraFiscal *>(w);
        if (!screen)
            return -1;
        expected = mainScreenTexts(*form->cdsConsultaErroRegraFiscal, *screen->dbgErro);
        seen = look(*screen);
        screen->btnOK->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(act([&] { form->activation().btnAtivaRegraClick(); }));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(seen.cells, expected);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(u", ").toStdString();
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// Filled with every error code, level and fiscal code, the longest texts there are: each
// title and text shows whole and the last column ("Tipo") ends inside the grid.
TEST_F(RuleScreenTest, EveryTitleAndTextOfTheErrorListShowsAtItsDefaultSize)
{
    frame::RecordSet &errors = *form->cdsConsultaErroRegraFiscal;
    errors.createEmpty();
    const char *levels[] = {"S", "N", "X"};
    const char *fiscalCodes[] = {"1", "2", "3"};
    for (int code = 0; code <= 16; ++code) {
        errors.append();
        errors.fieldByName(u"IDERRO")->setAsFloat(code);
        errors.fieldByName(u"CDIMPOSTO")->setAsString(QStringLiteral("01"));
        errors.fieldByName(u"CDIMPOSTONFE")->setAsString(QStringLiteral("02"));
        errors.fieldByName(u"CDSITUTRIB")->setAsString(QStringLiteral("101"));
        errors.fieldByName(u"CDFISCAL")->setAsString(QString::fromLatin1(fiscalCodes[code % 3]));
        errors.fieldByName(u"VRALIQUOTA")->setAsFloat(1234567.8912);
        errors.fieldByName(u"IDCADPADRAO")->setAsString(QString::fromLatin1(levels[code % 3]));
        errors.post();
    }
    ErrorScreenLook seen;
    answerWithLook(interaction, seen);
    Cli_vtr80910::CriaErroRegraFiscal(errors);
    settle();
    ASSERT_EQ(seen.cells.size(), 17);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(u", ").toStdString();
    EXPECT_LE(seen.rightEdge, seen.viewport) << "the last column ends inside the grid";
    EXPECT_EQ(seen.label, QStringLiteral("Operação bloqueada. Regra Fiscal possui inconsistências "
                                         "que impedem a sua ativação."));
}
