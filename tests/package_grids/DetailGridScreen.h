#pragma once

#include "../package_taxes/TaxScreen.h"

#include "frame/core/Dispatch.h"
#include "frame/widgets/PageControl.h"
#include "rules/PagesController.h"
#include "rules/TaxListController.h"

#include <QApplication>
#include <QTest>

// The main screen on the default level of the draft rule's ICMS, empty, shown and in focus.
class DetailGridScreenTest : public TaxScreenTest
{
protected:
    void SetUp() override
    {
        TaxScreenTest::SetUp();
        // The draft rule's ICMS starts with no default record: a new one collides with none.
        exec(
            QStringLiteral("DELETE FROM DADOSFISCPADRAO WHERE CDREGRAFISC = '0000000005' "
                           "AND CDIMPOSTO = '01'"));
        showRule("0000000005");
        ASSERT_TRUE(frame::guarded(QStringLiteral("load"), [&] { form->taxList().loadTaxList(); }));
        ASSERT_TRUE(showTax("01", "N"));
        form->pages().showIfEnabled(form->pgcImposto, form->tshImpostoPadrao);
        grid = form->dbgImpostoPadrao;
        set = grid->recordSet();
        grid->setFocus();
        settle();
    }

    void TearDown() override
    {
        if (set && set->state() != QStringLiteral("browse"))
            set->cancel();
        TaxScreenTest::TearDown();
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(const char *characters)
    {
        for (const char *c = characters; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
    // Tab until the cursor is on `field`, within one pass over the columns.
    bool tabTo(const char16_t *field)
    {
        for (int i = 0; i < grid->columns().size(); ++i) {
            if (grid->selectedField() == QStringView(field))
                return true;
            press(Qt::Key_Tab);
        }
        return grid->selectedField() == QStringView(field);
    }

    frame::DbGrid *grid = nullptr;
    frame::RecordSet *set = nullptr;
};
