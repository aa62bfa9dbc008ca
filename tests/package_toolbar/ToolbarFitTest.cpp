#include "ToolbarScreen.h"

#include "frame/widgets/FlowToolBar.h"

#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

namespace {

using ToolbarFitTest = ToolbarScreenTest;

// At the size the host opens it with, every button of the main screen's toolbar shows
// whole inside the screen: none hidden behind an overflow button, none over another.
TEST_F(ToolbarFitTest, EveryButtonShowsAtTheMainScreensDefaultSize)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const QRect screenArea = form->rect();
    QList<QToolButton *> buttons =
        form->tlbPadrao->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_GE(buttons.size(), 20) << "the standard buttons and the screen's own";
    QList<QRect> taken;
    for (QToolButton *button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->isVisible());
        const QRect area(button->mapTo(form, QPoint(0, 0)), button->size());
        EXPECT_TRUE(screenArea.contains(area)) << "inside the screen";
        EXPECT_GE(button->width(), button->sizeHint().width()) << "its text or icon whole";
        for (const QRect &other : std::as_const(taken))
            EXPECT_FALSE(area.intersects(other)) << "over another button";
        taken.append(area);
    }
    for (QToolButton *overflow : form->findChildren<QToolButton *>())
        EXPECT_FALSE(overflow->objectName() == u"qt_toolbar_ext_button" && overflow->isVisible());
}

}  // namespace
