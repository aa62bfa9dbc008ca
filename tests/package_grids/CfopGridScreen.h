#pragma once

#include "../package_taxes/TaxScreen.h"

#include "frame/core/Dispatch.h"
#include "frame/widgets/PageControl.h"
#include "rules/PagesController.h"

#include <QApplication>
#include <QTest>

// The main screen on the CFOP page of the draft rule, whose three CFOP levels start empty; a
// test adds the saved records it needs before it shows a level.
class CfopGridScreenTest : public TaxScreenTest
{
protected:
    enum Level { Padrao, Ncm, Produto };

    void SetUp() override
    {
        TaxScreenTest::SetUp();
        for (const char *table :
             {"CFOPREGRAPADRAO", "CFOPREGRANCM", "CFOPREGRAPRODUTO", "MENSCFOPREGRA"})
            exec(QStringLiteral("DELETE FROM %1 WHERE CDREGRAFISC = '%2'")
                     .arg(QLatin1String(table), QLatin1String(kRule)));
        showRule(kRule);
    }

    void TearDown() override
    {
        for (frame::DbGrid *g : {form->dbgPadraoCFOP, form->dbgNCMCFOP, form->dbgCFOP}) {
            frame::RecordSet *records = g->recordSet();
            if (records && records->isActive() && records->state() != QStringLiteral("browse"))
                records->cancel();
        }
        TaxScreenTest::TearDown();
    }

    // A saved record of the draft rule at `level`: CFOP `cfop` with the state scope `scope`,
    // both flags unticked; the NCM and product levels' records are of the demo's beer.
    static void addRecord(Level level, const char *scope, const char *message = "N",
                          const char *cfop = "102")
    {
        static const char *const tables[] = {"CFOPREGRAPADRAO", "CFOPREGRANCM", "CFOPREGRAPRODUTO"};
        static const char *const keys[] = {"", ", CDCLASFISC", ", CDPRODUTO"};
        static const char *const values[] = {"", ", '22030000'", ", '0000000002'"};
        exec(QStringLiteral("INSERT INTO %1 (CDREGRAFISC, CDFISCOPER, IDCFOPINTEREST, IDDIFEALIQ, "
                            "IDDIFALIQCUSPR, CDMENSAGEM%2) VALUES ('%3', '%7', '%4', 'N', 'N', "
                            "'%5'%6)")
                 .arg(QLatin1String(tables[level]), QLatin1String(keys[level]),
                      QLatin1String(kRule), QLatin1String(scope), QLatin1String(message),
                      QLatin1String(values[level]), QLatin1String(cfop)));
    }

    // The CFOP page and the tab of `level`, loaded, its grid in focus.
    void showLevel(Level level)
    {
        QWidget *const tabs[] = {form->tshPadraoCFOP, form->tshNCMCFOP, form->tshProdutoCFOP};
        frame::DbGrid *const grids[] = {form->dbgPadraoCFOP, form->dbgNCMCFOP, form->dbgCFOP};
        form->pages().showIfEnabled(form->pgcDadosFiscais, form->tshCFOP);
        form->pages().showIfEnabled(form->pgcCFOP, tabs[level]);
        grid = grids[level];
        set = grid->recordSet();
        grid->setFocus();
        settle();
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(char character) { QTest::keyClick(QApplication::focusWidget(), character); }

    // The cell of `field` on the current row, clicked (twice: a double click).
    void click(const char16_t *field, bool twice = false)
    {
        const int column = grid->columnIndex(QString::fromUtf16(field));
        ASSERT_GE(column, 0);
        const QModelIndex index = grid->model()->index(std::max(set->currentIndex(), 0), column);
        grid->scrollTo(index);
        const QPoint at = grid->visualRect(index).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    QString text(const char16_t *field) const { return set->fieldByName(field)->asString(); }

    static constexpr const char *kRule = "0000000005";
    frame::DbGrid *grid = nullptr;
    frame::RecordSet *set = nullptr;
};
