#pragma once

#include "../package_pages/CallLog.h"
#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"
#include "rules/TfrmParamFiscCent.h"

#include <QAction>
#include <QPointer>

// The main screen open on the demo data (all rules), with its server calls logged, and the
// user's moves: focus a grid, show a page, press a toolbar action.
class ToolbarScreenTest : public PackageTest
{
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        form = openMainScreen(interaction);
        ASSERT_TRUE(form);
        log.attach(form->netParamFiscCent);
        // The user starts on the rule list.
        focus(form->dbgPadrao);
    }

    void TearDown() override
    {
        if (form) {
            // Nothing typed here is meant to reach the server.
            for (frame::RecordSet *set : form->findChildren<frame::RecordSet *>()) {
                const auto state = set->dsState();
                if (state == frame::RecordSet::State::Edit ||
                    state == frame::RecordSet::State::Insert)
                    set->cancel();
            }
            form->close();
        }
        settle();
        PackageTest::TearDown();
    }

    // A page change as the user makes it: the page control runs its change step.
    static void show(frame::PageControl *pages, QWidget *page) { pages->setCurrentWidget(page); }

    void focus(frame::DbGrid *grid) { grid->setFocus(); }

    // A toolbar button or menu item, as the user presses it (disabled ones do nothing).
    static void press(QAction *item) { item->trigger(); }

    void locateRule(const char *rule)
    {
        ASSERT_TRUE(form->cdsRegra->locateValue(u"CDREGRAFISC", QString::fromLatin1(rule)));
    }

    QPointer<TfrmParamFiscCent> form;
    CallLog log;
};
