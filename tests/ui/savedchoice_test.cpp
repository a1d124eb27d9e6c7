#include "ui/savedchoice.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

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
        LayoutChoice first;
        EXPECT_EQ(first.value(), Layout::Pages);
        QSignalSpy changed(&first, &LayoutChoice::changed);
        first.setValue(Layout::Rows);
        first.setValue(Layout::Rows);
        EXPECT_EQ(changed.count(), 1);
    }
    EXPECT_EQ(LayoutChoice().value(), Layout::Rows);
}

TEST_F(LayoutChoiceTest, AnUnknownRememberedNameIsPages) {
    settings().setValue(QStringLiteral("layout"), QStringLiteral("diagonal"));
    EXPECT_EQ(LayoutChoice().value(), Layout::Pages);
}

// The submenu lists every layout in order with the calls that draw it, checks the current one,
// and an entry picks its layout.
TEST_F(LayoutChoiceTest, MenuEntries) {
    LayoutChoice choice;
    choice.setValue(Layout::Columns);
    QMenu menu;
    menu.addAction(QStringLiteral("Select All"));
    QMenu* submenu = choice.addMenuTo(menu);
    ASSERT_EQ(menu.actions().last()->menu(), submenu);
    EXPECT_EQ(submenu->title(), QStringLiteral("Layout"));
    const QList<QAction*> entries = submenu->actions();
    ASSERT_EQ(entries.size(), 5);
    const QStringList starts = {"pages: SSD1306", "pages-msb: LED", "columns: ThingPulse",
                                "rows: drawBitmap", "xbm: u8g2 drawXBM"};
    const QStringList tips = {"SSD1306, SH1106", "LED-matrix", "ThingPulse drawFastImage",
                              "Adafruit GFX drawBitmap, u8g2 drawBitmap",
                              "u8g2 drawXBM and drawXBMP"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(entries[i]->text().startsWith(starts[i])) << entries[i]->text().toStdString();
        EXPECT_TRUE(entries[i]->toolTip().startsWith(tips[i]))
            << entries[i]->toolTip().toStdString();
        EXPECT_EQ(entries[i]->isChecked(), i == 2) << i;
    }
    EXPECT_TRUE(submenu->toolTipsVisible());
    // The submenu beside out's context menu fits a screen 640 wide: half of it each. A menu is a
    // window of its own, so the window's Tahoma never reaches it: it is drawn, and measured here,
    // in the platform's menu font, DejaVu Sans 9 pt with the project's packages and no desktop.
    submenu->ensurePolished();
    EXPECT_LE(submenu->sizeHint().width(), 320)
        << "in " << QFontInfo(submenu->font()).family().toStdString() << ' '
        << QFontInfo(submenu->font()).pixelSize() << " px";
    QSignalSpy changed(&choice, &LayoutChoice::changed);
    entries[4]->trigger();
    EXPECT_EQ(choice.value(), Layout::Xbm);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(entries[4]->isChecked());
    EXPECT_FALSE(entries[2]->isChecked());
}

// A pick that cannot be saved (the settings file is a folder) holds for the run and is said once
// on standard error, naming the file.
TEST_F(LayoutChoiceTest, APickThatCannotBeSavedIsSaidOnce) {
    const QString file = settings().fileName();
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    LayoutChoice choice;
    ::testing::internal::CaptureStderr();
    choice.setValue(Layout::Rows);
    choice.setValue(Layout::Xbm);
    const std::string said = ::testing::internal::GetCapturedStderr();
    QDir(file).removeRecursively();
    EXPECT_EQ(choice.value(), Layout::Xbm);
    EXPECT_NE(said.find(QFile::encodeName(file).toStdString() + ": cannot save"), std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

class FontFormatChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { settings().remove(QStringLiteral("font-format")); }
    void TearDown() override { settings().remove(QStringLiteral("font-format")); }
};

// The font's menu offers the headers a sketch includes, gfx first, without tooltips; a
// remembered format it does not offer (bdf) is gfx.
TEST_F(FontFormatChoiceTest, MenuEntriesAndTheFormatsOffered) {
    settings().setValue(QStringLiteral("font-format"), QStringLiteral("bdf"));
    FontFormatChoice choice;
    EXPECT_EQ(choice.value(), font::FontFormat::Gfx);
    QMenu menu;
    QMenu* submenu = choice.addMenuTo(menu);
    EXPECT_EQ(submenu->title(), QStringLiteral("Font format"));
    QStringList texts;
    for (const QAction* entry : submenu->actions())
        texts.append(entry->text());
    EXPECT_EQ(texts,
              (QStringList{"gfx: Adafruit GFX setFont()", "table: a glyph table in the layout",
                           "u8g2: u8g2_SetFont()", "u8x8: u8x8_SetFont(), codes up to 255"}));
    EXPECT_FALSE(submenu->toolTipsVisible());
    EXPECT_TRUE(submenu->actions().first()->isChecked());
    submenu->actions().at(2)->trigger();
    EXPECT_EQ(FontFormatChoice().value(), font::FontFormat::U8g2);
}

} // namespace
