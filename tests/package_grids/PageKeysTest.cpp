#include "DetailGridScreen.h"

using namespace Qt::StringLiterals;

TEST_F(DetailGridScreenTest, PageKeysLeaveOnlyForEnabledPages)
{
    form->pgcImposto->setPageEnabled(form->tshImpostoProduto, false);
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(form->pgcImposto->activePage(), form->tshImpostoPadrao);
    EXPECT_EQ(set->state(), u"browse"_s);
    form->pgcImposto->setPageEnabled(form->tshImpostoProduto, true);
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(form->pgcImposto->activePage(), form->tshImpostoProduto);
    // From the product grid, Ctrl+Left goes to "Por NCM".
    form->dbgImpostoProduto->setFocus();
    settle();
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(form->pgcImposto->activePage(), form->tshNCM);
    // On the NCM grid's key column outside an insertion, even the page keys are swallowed.
    form->dbgNCM->setFocus();
    settle();
    ASSERT_EQ(form->dbgNCM->selectedField(), u"CDCLASFISC"_s);
    press(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->dbgNCM);
    // From the default grid, Shift+Right leaves for the CFOP page, Alt+PageUp for the rules.
    form->pages().showIfEnabled(form->pgcImposto, form->tshImpostoPadrao);
    grid->setFocus();
    settle();
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form->pgcDadosFiscais->activePage(), form->tshCFOP);
    form->pages().showIfEnabled(form->pgcDadosFiscais, form->tshImpostoPrincipal);
    grid->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->dbgPadrao);
}
