#include "tests/ui/windowfixture.h"
#include "toolkit/radiogroup.h"
#include "toolkit/spinedit.h"
#include "ui/pictureactions.h"
#include "ui/picturehistory.h"
#include "ui/savedchoice.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

namespace windowtest {
namespace {

void forgetLayout() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tessarin"),
              QStringLiteral("tessarin"))
        .remove(QStringLiteral("layout"));
}

class WindowLayout : public Window {
protected:
    void SetUp() override {
        forgetLayout();
        Window::SetUp();
    }
    void TearDown() override {
        Window::TearDown();
        forgetLayout();
    }

    // Opens out's context menu as a right click would and returns it.
    QMenu* openOutMenu() {
        QWidget* viewport = form->out->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                                viewport->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(viewport, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
};

// The submenu is the menu's last entry; picking rows rewrites the text once in rows, keeps the
// picture and is no undo step.
TEST_F(WindowLayout, PickedFromOutsMenu) {
    showAndActivate();
    form->paintCell(0, 0, picture::Black);
    form->generateArray();
    const bool couldUndo = form->actions().history().canUndo();
    QMenu* menu = openOutMenu();
    ASSERT_NE(menu, nullptr);
    QMenu* layouts = menu->actions().last()->menu();
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->title(), QStringLiteral("Layout"));
    EXPECT_TRUE(layouts->actions().first()->isChecked());
    markStale();
    layouts->actions()[3]->trigger();
    menu->close();
    QString rows = QStringLiteral("const char out[16][3]={\n{ 0x80, 0x0, 0x0 }, \n");
    for (int row = 1; row < 15; ++row)
        rows += QStringLiteral("{ 0x0, 0x0, 0x0 }, \n");
    rows += QStringLiteral("{ 0x0, 0x0, 0x0 }\n};");
    EXPECT_EQ(outText(), rows);
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    EXPECT_EQ(form->actions().history().canUndo(), couldUndo);
    // Pages again: the window's own text.
    form->actions().layoutChoice().setValue(picture::Layout::Pages);
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 0}}));
}

TEST_F(WindowLayout, RememberedForTheNextStart) {
    form->actions().layoutChoice().setValue(picture::Layout::Columns);
    form.reset();
    form = std::make_unique<Tmainform>(Application::instance());
    EXPECT_EQ(form->actions().layoutChoice().value(), picture::Layout::Columns);
    EXPECT_TRUE(outText().startsWith(QStringLiteral("const char out[24][2]={\n{ 0x0, 0x0 }, \n")))
        << outText().toStdString();
}

// A paste reads the layout shown: rows 12 high and two bytes wide, in a window 24 wide, give a
// 16 x 12 picture (the width the bytes hold), shown with whole pages.
TEST_F(WindowLayout, PasteReadsTheLayoutShown) {
    form->actions().layoutChoice().setValue(picture::Layout::Rows);
    QString text = QStringLiteral("const uint8_t logo[12][2] = {\n{ 0x80, 0x01 },\n");
    for (int row = 1; row < 11; ++row)
        text += QStringLiteral("{ 0x00, 0x00 },\n");
    text += QStringLiteral("{ 0xff, 0xff } };");
    QMimeData data;
    data.setText(text);
    form->actions().import(data);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->width->value(), 16);
    EXPECT_EQ(form->height->value(), 16);
    Cells expected{{0, 0}, {15, 0}};
    for (int column = 0; column < 16; ++column)
        expected.insert({column, 11});
    EXPECT_EQ(setCells(), expected);
    EXPECT_TRUE(outText().startsWith(QStringLiteral("const char out[16][2]={\n{ 0x80, 0x1 }, \n")));
}

// A declaration that starts like an image signature is the text it is, and a one-line file URL
// on the clipboard names the file to read.
TEST_F(WindowLayout, PastedTextsThatLookLikeSomethingElse) {
    QMimeData declaration;
    declaration.setText(QStringLiteral("const uint8_t BMP_icon[1][2] = { { 0x01, 0x80 } };"));
    form->actions().import(declaration);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->width->value(), 2);
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {1, 7}}));

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("P4 logo.h")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("P4 logo[1][3] = { 1, 2, 3 };\n");
    file.close();
    QMimeData url;
    url.setText(QUrl::fromLocalFile(file.fileName()).toString() + QStringLiteral("\n"));
    form->actions().import(url);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->width->value(), 3);
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {1, 1}, {2, 0}, {2, 1}}));
}

} // namespace
} // namespace windowtest
