/*
 * Checks how a tabbed page control finds, switches and disables its pages by name. The fixture
 * builds three pages and logs the active page's name at each OnChange, so a test can tell a user's
 * tab click, which must be logged, from a change made by code, which must not.
 */
#include "frame/widgets/PageControl.h"

#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PageControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pages.addPage(u"tshImposto"_s, u"Imposto"_s);
        pages.addPage(u"tshPadrao"_s, u"Padrão"_s);
        pages.addPage(u"tshNCM"_s, u"Por NCM"_s);
        pages.OnChange = [this] { changes << pages.activePageName(); };
        pages.resize(400, 200);
        pages.show();
        // The tab bar needs its final layout before clickTab() can aim at the centre of a tab.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    }
    void clickTab(int index)
    {
        QTabBar *bar = pages.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    frame::PageControl pages{u"pgcImposto"_s};
    QStringList changes;
};

TEST_F(PageControlTest, PagesAreAddressedByName)
{
    ASSERT_NE(pages.page(u"tshNCM"), nullptr);
    EXPECT_EQ(pages.page(u"tshNCM")->objectName(), u"tshNCM"_s);
    EXPECT_EQ(pages.page(u"tshNada"), nullptr);
    EXPECT_EQ(pages.activePageName(), u"tshImposto"_s);
    pages.setActivePage(u"tshPadrao");
    EXPECT_EQ(pages.activePageName(), u"tshPadrao"_s);
    EXPECT_TRUE(changes.isEmpty());  // a change made by code runs no change event
}

TEST_F(PageControlTest, UserChangeRunsOnChangeAndDisabledPagesCannotBeChosen)
{
    clickTab(2);
    EXPECT_EQ(changes, QStringList{u"tshNCM"_s});
    pages.setPageEnabled(u"tshPadrao", false);
    EXPECT_FALSE(pages.isPageEnabled(u"tshPadrao"));
    // Tab 1 is the disabled page, so the click changes nothing and the log keeps the single entry
    // from the click on tab 2.
    clickTab(1);
    EXPECT_EQ(pages.activePageName(), u"tshNCM"_s);
    // Disabling the page being shown leaves it shown.
    pages.setPageEnabled(u"tshNCM", false);
    EXPECT_EQ(pages.activePageName(), u"tshNCM"_s);
    EXPECT_EQ(changes.size(), 1);
}

// The handler reads allow by reference, so the same click is refused first and accepted once the
// flag is set. Only the accepted one reaches OnChange.
TEST_F(PageControlTest, OnChangingVetoKeepsThePage)
{
    bool allow = false;
    pages.OnChanging = [&] { return allow; };
    clickTab(1);
    EXPECT_EQ(pages.activePageName(), u"tshImposto"_s);
    EXPECT_TRUE(changes.isEmpty());
    allow = true;
    clickTab(1);
    EXPECT_EQ(pages.activePageName(), u"tshPadrao"_s);
    EXPECT_EQ(changes, QStringList{u"tshPadrao"_s});
}

}  // namespace
