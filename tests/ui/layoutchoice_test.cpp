/*
 * Checks that the picked layout is announced, remembered between LayoutChoice objects and offered
 * in a submenu. The objects share nothing but the stored "layout" setting, which the tests also
 * reach through settings(). Since that store outlives the process, the fixture removes the key
 * before and after each test, so that no test starts from another's pick.
 */
#include "ui/layoutchoice.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>

using picture::Layout;

namespace {

QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tessarin"),
                     QStringLiteral("tessarin"));
}

class LayoutChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { settings().remove(QStringLiteral("layout")); }
    void TearDown() override { settings().remove(QStringLiteral("layout")); }
};

TEST_F(LayoutChoiceTest, PagesUntilAnotherIsPickedThenRemembered) {
    {
        // The block destroys this object before the next is built, so Rows can only come back from
        // the settings. Picking Rows twice signals once, as the second pick changes nothing.
        LayoutChoice first;
        EXPECT_EQ(first.layout(), Layout::Pages);
        QSignalSpy changed(&first, &LayoutChoice::layoutChanged);
        first.setLayout(Layout::Rows);
        first.setLayout(Layout::Rows);
        EXPECT_EQ(changed.count(), 1);
    }
    EXPECT_EQ(LayoutChoice().layout(), Layout::Rows);
}

TEST_F(LayoutChoiceTest, AnUnknownRememberedNameIsPages) {
    settings().setValue(QStringLiteral("layout"), QStringLiteral("diagonal"));
    EXPECT_EQ(LayoutChoice().layout(), Layout::Pages);
}

// The submenu lists every layout in order with the calls that draw it, checks the current one,
// and an entry picks its layout.
TEST_F(LayoutChoiceTest, MenuEntries) {
    LayoutChoice choice;
    choice.setLayout(Layout::Columns);
    QMenu menu;
    menu.addAction(QStringLiteral("Select All"));
    QMenu* submenu = choice.addMenuTo(menu);
    ASSERT_EQ(menu.actions().last()->menu(), submenu);
    EXPECT_EQ(submenu->title(), QStringLiteral("Layout"));
    const QList<QAction*> entries = submenu->actions();
    // Fatal on a mismatch, because the loop and the lines after it index up to entry 4.
    ASSERT_EQ(entries.size(), 5);
    const QStringList starts = {"pages: SSD1306", "pages-msb: LED", "columns: ThingPulse",
                                "rows: Adafruit GFX drawBitmap", "xbm: u8g2 drawXBM"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(entries[i]->text().startsWith(starts[i])) << entries[i]->text().toStdString();
        EXPECT_EQ(entries[i]->isChecked(), i == 2) << i;
    }
    // Attached after Columns was set, so the count covers the triggered entry alone.
    QSignalSpy changed(&choice, &LayoutChoice::layoutChanged);
    entries[4]->trigger();
    EXPECT_EQ(choice.layout(), Layout::Xbm);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(entries[4]->isChecked());
    EXPECT_FALSE(entries[2]->isChecked());
}

} // namespace
