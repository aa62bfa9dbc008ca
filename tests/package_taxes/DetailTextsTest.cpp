/*
 * Compares what the grids' models display with what codeText gives for the code stored in the
 * record set. The first test loads a rule and a tax, then checks row 0 of three grids; the second
 * opens each CFOP page and checks every row of its grid. Since codeText also supplies the expected
 * value, both tests add a check that does not depend on it.
 */
#include "TaxScreen.h"

#include "frame/core/Dispatch.h"
#include "frame/widgets/PageControl.h"
#include "rules/TaxListController.h"
#include "taxdetail/CodeTables.h"

using namespace Qt::StringLiterals;

// The demo rule's ICMS details, as the screen loads them from the server: every coded cell
// of the three detail grids shows its code's catalogue text, never the code itself.
TEST_F(TaxScreenTest, DetailGridsShowTheTextsOfTheirCodes)
{
    showRule("0000000001");
    ASSERT_TRUE(frame::guarded(u"load"_s, [&] { form->taxList().loadTaxList(); }));
    ASSERT_TRUE(showTax("01", "N"));
    int texts = 0;
    for (frame::DbGrid *grid : {form->dbgImpostoPadrao, form->dbgNCM, form->dbgImpostoProduto}) {
        const frame::RecordSet *set = grid->recordSet();
        ASSERT_FALSE(set->isEmpty()) << grid->objectName().toStdString();
        for (const taxdetail::CodedField &coded : taxdetail::codedFields()) {
            // A coded field that is not a column of this grid is skipped, so one catalogue serves
            // all three grids.
            const int column = grid->columnIndex(coded.field);
            if (column < 0)
                continue;
            const QString stored = set->fieldByName(coded.field)->asString();
            const QString shown = grid->model()->index(0, column).data().toString();
            EXPECT_EQ(shown, taxdetail::codeText(coded, stored, form->msgPadrao))
                << grid->objectName().toStdString() << " " << stored.toStdString();
            // Counts only cells whose text differs from a non-empty code; an empty cell would
            // match without proving any translation.
            if (!stored.isEmpty() && shown != stored)
                ++texts;
        }
        const int message = grid->columnIndex(u"CDMENSAGEM");
        EXPECT_EQ(grid->model()->index(0, message).data().toString(), QString());
    }
    // The count runs over all three grids, so at least 11 cells together must have been
    // translated.
    EXPECT_GT(texts, 10);
}

// The first rule's CFOPs at their three levels show their state scope as its text.
TEST_F(TaxScreenTest, CfopGridsShowTheirStateScopeAsText)
{
    const taxdetail::CodedField *scope = taxdetail::codedField(u"IDCFOPINTEREST");
    ASSERT_TRUE(scope);
    // Taken in order: pgcDadosFiscais is on tshCFOP before the pages of pgcCFOP are switched.
    const struct
    {
        frame::PageControl *pages;
        QWidget *page;
        frame::DbGrid *grid;
    } levels[] = {{form->pgcDadosFiscais, form->tshCFOP, form->dbgPadraoCFOP},
                  {form->pgcCFOP, form->tshNCMCFOP, form->dbgNCMCFOP},
                  {form->pgcCFOP, form->tshProdutoCFOP, form->dbgCFOP}};
    for (const auto &level : levels) {
        SCOPED_TRACE(level.grid->objectName().toStdString());
        level.pages->setCurrentWidget(level.page);
        const frame::RecordSet *set = level.grid->recordSet();
        ASSERT_FALSE(set->isEmpty());
        const int column = level.grid->columnIndex(u"IDCFOPINTEREST");
        for (int row = 0; row < set->recordCount(); ++row) {
            // Read by row number, so the stored code and the shown text belong to the same row,
            // whichever is current.
            const QString stored =
                set->cellAt(row, set->fieldByName(u"IDCFOPINTEREST")->index()).toString();
            const QString shown = level.grid->model()->index(row, column).data().toString();
            EXPECT_EQ(shown, taxdetail::codeText(*scope, stored, form->msgPadrao));
            // Two empty strings would pass the comparison above, so each row must also show some
            // text.
            EXPECT_FALSE(shown.isEmpty()) << stored.toStdString();
        }
    }
}
