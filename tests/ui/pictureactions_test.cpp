#include "exchange/image.h"
#include "picture/commands.h"
#include "picture/picture.h"
#include "toolkit/imagecontrol.h"
#include "toolkit/memo.h"
#include "toolkit/radiogroup.h"
#include "toolkit/spinedit.h"
#include "ui/main.h"
#include "ui/pictureactions.h"
#include "ui/picturehistory.h"
#include "ui/savedchoice.h"
#include "web/pagerules.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>

// The ways a picture comes into the window (clipboard, drop), its undo history, the picture
// commands and the keys that reach them, driven through the real window offscreen.

using namespace windowtest;

namespace {

class Actions : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        showAndActivate();
        QObject::connect(form->out, &QPlainTextEdit::textChanged, [this] { ++textChanges; });
    }

    void TearDown() override {
        QApplication::clipboard()->clear();
        Window::TearDown();
    }

    // Paints the cells and regenerates, without an undo step.
    void paint(const Cells& cells) {
        for (const auto& [column, row] : cells)
            form->paintCell(column * 8, row * 8, picture::Black);
        form->generateArray();
    }

    // A key pressed with the keyboard focus in `control`.
    void press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        control->setFocus();
        QTest::keyClick(control, key, modifiers);
    }
    void undoIn(QWidget* control) { press(control, Qt::Key_Z, Qt::ControlModifier); }
    void redoIn(QWidget* control) {
        press(control, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    int steps() const { return form->actions().history().stack().count(); }

    // Starts counting the regenerations that change out's text; out shows "stale" meanwhile, so
    // that even a regeneration that gives the old text back counts.
    void countRegenerations() {
        markStale();
        textChanges = 0;
    }

    void drop(const QMimeData& data) {
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form->pict, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form->pict, &dropEvent);
        // A failure is shown once the drop is over.
        QCoreApplication::processEvents();
    }

    int textChanges = 0;
};

// --- Ways in ---------------------------------------------------------------------------------

TEST_F(Actions, PasteArrayTextSetsSizeCellsAndText) {
    const Cells cells{{0, 0}, {9, 7}, {4, 3}};
    QApplication::clipboard()->setText(expectedText(10, 8, cells));
    countRegenerations();
    press(form->out, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->width->text(), "10");
    EXPECT_EQ(form->height->text(), "8");
    EXPECT_EQ(form->canvas().width(), 80);
    EXPECT_EQ(setCells(), cells);
    EXPECT_EQ(outText(), expectedText(10, 8, cells));
    // The spin boxes' handlers resized twice on the way; the text was built once.
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Actions, PasteImageKeepsRadixAndPrefix) {
    form->res->setItemIndex(1);
    form->function->setText(QStringLiteral("static const uint8_t logo"));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(11, 7, qRgb(0, 0, 0));
    QApplication::clipboard()->setImage(image);
    press(form->function, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {11, 7}}));
    EXPECT_EQ(form->res->itemIndex(), 1);
    EXPECT_EQ(form->function->text(), "static const uint8_t logo");
    EXPECT_EQ(outText(), expectedText(12, 8, {{0, 0}, {11, 7}}, 1,
                                      QStringLiteral("static const uint8_t logo")));
}

TEST_F(Actions, PasteFileUrlFromAnySpinBox) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("glyph.h")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(expectedText(3, 16, {{1, 9}}).toUtf8());
    file.close();
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file.fileName())});
    QApplication::clipboard()->setMimeData(data);
    press(form->height->lineEdit(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->width->text(), "3");
    EXPECT_EQ(setCells(), (Cells{{1, 9}}));
    EXPECT_EQ(outText(), expectedText(3, 16, {{1, 9}}));
}

// `tessarin FILE` imports the file as a paste of its name would; a file that cannot be read
// changes nothing and throws, for the error box over the fresh window.
TEST_F(Actions, ImportFileAsAPasteOfItsName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("glyph.h")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(expectedText(3, 16, {{1, 9}}).toUtf8());
    file.close();
    form->actions().importFile(file.fileName());
    EXPECT_EQ(outText(), expectedText(3, 16, {{1, 9}}));
    EXPECT_EQ(steps(), 1);

    const QString before = outText();
    EXPECT_ANY_THROW(form->actions().importFile(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_EQ(outText(), before);
    EXPECT_EQ(steps(), 1);
}

// --- Files named by the clipboard, a drop or the command line -------------------------------

// A folder of named things: a regular file holding an array text, an empty one, a folder and a
// FIFO nobody writes to.
class NamedFiles : public Actions {
protected:
    void SetUp() override {
        Actions::SetUp();
        ASSERT_TRUE(dir.isValid());
        base = QFile::encodeName(dir.path()) + '/';
        write("glyph.h", expectedText(3, 16, {{1, 9}}).toUtf8());
        write("empty.txt", {});
        ASSERT_EQ(::mkfifo(path("fifo").constData(), 0600), 0);
        ASSERT_EQ(::mkdir(path("folder").constData(), 0700), 0);
    }

    QByteArray path(const QByteArray& name) const { return base + name; }

    // By the name's bytes, which need not be UTF-8.
    void write(const QByteArray& name, const QByteArray& content) {
        std::FILE* file = std::fopen(path(name).constData(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(content.constData(), 1, std::size_t(content.size()), file);
        std::fclose(file);
    }

    static QString url(const QByteArray& bytes) {
        return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
    }

    void pasteText(const QString& text) {
        QApplication::clipboard()->setText(text);
        press(form->out, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // One error box that names the file, and the window as it was.
    void expectRefused(const QByteArray& name, const char* reason) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8(path(name)) + ": "))
            << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf8(reason)))
            << boxes[0].text.toStdString();
        EXPECT_EQ(outText(), expectedText(24, 16));
        EXPECT_EQ(steps(), 0);
        boxes.clear();
    }

    QTemporaryDir dir;
    QByteArray base;
};

// Nothing that is not a regular file is opened, however it is named: opening a FIFO for reading
// would wait for a writer with the window frozen.
TEST_F(NamedFiles, OnlyRegularFilesAreOpened) {
    for (const char* name : {"fifo", "folder"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes(name);
        const char* reason = bytes == "fifo" ? "a pipe (FIFO)" : "a folder";
        pasteText(url(path(bytes)));
        expectRefused(bytes, reason);
        pasteText(QString::fromUtf8(path(bytes)));
        expectRefused(bytes, reason);
        auto* list = new QMimeData;
        list->setUrls({QUrl(url(path(bytes)))});
        QApplication::clipboard()->setMimeData(list);
        press(form->out, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        expectRefused(bytes, reason);
        QMimeData dropped;
        dropped.setUrls({QUrl(url(path(bytes)))});
        drop(dropped);
        expectRefused(bytes, reason);
        EXPECT_THROW(form->actions().importFile(path(bytes)), std::runtime_error);
    }
}

// Every message about a file starts with its name.
TEST_F(NamedFiles, MessagesNameTheFile) {
    pasteText(url(path("empty.txt")));
    expectRefused("empty.txt", "empty");
    pasteText(url(path("missing.png")));
    expectRefused("missing.png", "cannot open");
    try {
        form->actions().importFile(path("empty.txt"));
        ADD_FAILURE() << "an empty file was read";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QString::fromUtf8(path("empty.txt")) +
                                                       ": empty: holds no image and no array text");
    }
}

// A name that is no UTF-8 is found by its bytes: on the command line, and in a dropped URL with
// the byte percent-encoded; a bare absolute path on the clipboard names a file as its URL does.
TEST_F(NamedFiles, NamesAreBytesAndBarePathsAreFiles) {
    const QByteArray cafe("caf\xE9.h");
    write(cafe, expectedText(3, 16, {{1, 9}}).toUtf8());
    form->actions().importFile(path(cafe));
    EXPECT_EQ(outText(), expectedText(3, 16, {{1, 9}}));

    write(cafe, expectedText(4, 8, {{2, 2}}).toUtf8());
    QMimeData dropped;
    dropped.setUrls({QUrl(url(path(cafe)))});
    drop(dropped);
    EXPECT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
    EXPECT_EQ(outText(), expectedText(4, 8, {{2, 2}}));

    pasteText(QString::fromUtf8(path("glyph.h")) + QStringLiteral("\n"));
    EXPECT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
    EXPECT_EQ(outText(), expectedText(3, 16, {{1, 9}}));
    // A path to nothing is still read as the text it is.
    pasteText(QString::fromUtf8(path("missing.h")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("no array found")));
}

// The window reads back its own rows and xbm text at every width: 97 to 100 cells take 13 bytes
// a row, which read as 100 cells whatever the width shown.
TEST_F(Actions, RowTextsAtTheWidestWidthsReadBack) {
    for (const picture::Layout layout : {picture::Layout::Rows, picture::Layout::Xbm}) {
        SCOPED_TRACE(int(layout));
        form->actions().layoutChoice().setValue(layout);
        form->width->setText(QStringLiteral("98"));
        paint({{97, 0}, {3, 15}});
        const QString written = outText();
        form->width->setText(QStringLiteral("24"));
        QApplication::clipboard()->setText(written);
        press(form->out, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
        EXPECT_EQ(form->width->text(), "100");
        EXPECT_EQ(setCells(), (Cells{{97, 0}, {3, 15}}));
        boxes.clear();
        form->actions().transform(picture::clear);
    }
    form->actions().layoutChoice().setValue(picture::Layout::Pages);
}

TEST_F(Actions, DropTextOnTheCanvas) {
    QMimeData data;
    data.setText(expectedText(5, 24, {{4, 23}}));
    countRegenerations();
    drop(data);
    EXPECT_EQ(form->height->text(), "24");
    EXPECT_EQ(setCells(), (Cells{{4, 23}}));
    EXPECT_EQ(outText(), expectedText(5, 24, {{4, 23}}));
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(steps(), 1);
}

TEST_F(Actions, DropsOnlyOnTheCanvas) {
    EXPECT_TRUE(form->pict->acceptDrops());
    // out and function take dropped text as text boxes do, as before.
    EXPECT_FALSE(form->window()->acceptDrops());
    EXPECT_FALSE(form->Image1->acceptDrops());
}

struct FailedImport {
    const char* name;
    QString text;
    const char* message; // a part of the message shown
};

void PrintTo(const FailedImport& c, std::ostream* os) {
    *os << c.name;
}

class FailedImports : public Actions, public ::testing::WithParamInterface<FailedImport> {};

// The window is as before, the error is in the box, and the next import works.
TEST_P(FailedImports, ChangeNothing) {
    paint({{2, 2}});
    const QString before = outText();
    auto data = std::make_unique<QMimeData>();
    if (!GetParam().text.isNull())
        data->setText(GetParam().text);
    QApplication::clipboard()->setMimeData(data.release());
    press(form->out, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, Application::instance()->title());
    EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf8(GetParam().message)))
        << boxes[0].text.toStdString();
    EXPECT_EQ(form->width->text(), "24");
    EXPECT_EQ(form->height->text(), "16");
    EXPECT_EQ(setCells(), (Cells{{2, 2}}));
    EXPECT_EQ(outText(), before);
    EXPECT_EQ(steps(), 0);

    QMimeData good;
    good.setText(expectedText(2, 8, {{1, 1}}));
    drop(good);
    EXPECT_EQ(outText(), expectedText(2, 8, {{1, 1}}));
    EXPECT_EQ(boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, FailedImports,
    ::testing::Values(FailedImport{"Prose", QStringLiteral("not an array at all"),
                                   "no array found"},
                      FailedImport{"TooWide", expectedText(101, 8), "Tessarin edits at most"},
                      FailedImport{"Nothing", QString(), "nothing to read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, FailedDropShowsTheErrorAfterTheDrop) {
    QMimeData data;
    data.setText(QStringLiteral("{ 1, 2, 3"));
    drop(data);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(outText(), expectedText(24, 16));
}

// --- Undo and redo ---------------------------------------------------------------------------

TEST_F(Actions, UndoAcrossAShrinkRestoresTheCutCells) {
    paint({{20, 3}, {5, 12}, {0, 0}});
    form->width->setText(QStringLiteral("10"));
    form->height->setText(QStringLiteral("8"));
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    ASSERT_EQ(steps(), 2);

    countRegenerations();
    undoIn(form->out);
    EXPECT_EQ(form->height->text(), "16");
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {5, 12}}));
    EXPECT_EQ(textChanges, 1);
    undoIn(form->out);
    EXPECT_EQ(form->width->text(), "24");
    EXPECT_EQ(setCells(), (Cells{{20, 3}, {5, 12}, {0, 0}}));
    EXPECT_EQ(outText(), expectedText(24, 16, {{20, 3}, {5, 12}, {0, 0}}));
    // Nothing more to undo: nothing changes.
    undoIn(form->out);
    EXPECT_EQ(outText(), expectedText(24, 16, {{20, 3}, {5, 12}, {0, 0}}));

    redoIn(form->out);
    EXPECT_EQ(form->width->text(), "10");
    press(form->out, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->height->text(), "8");
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    EXPECT_EQ(outText(), expectedText(10, 8, {{0, 0}}));
    EXPECT_EQ(steps(), 2);
}

TEST_F(Actions, SteppedAndCorrectedSizesAreOneStepEach) {
    // "5" is corrected to 8 inside the change: one step from 16 to 8.
    form->height->setText(QStringLiteral("5"));
    EXPECT_EQ(steps(), 1);
    QTest::keyClick(form->width->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(steps(), 2);
    // An equal size is no step.
    form->width->setText(QStringLiteral("025"));
    EXPECT_EQ(steps(), 2);
    form->actions().history().undo();
    EXPECT_EQ(form->width->text(), "24");
    form->actions().history().undo();
    EXPECT_EQ(form->height->text(), "16");
}

TEST_F(Actions, RadixAndPrefixAreNoSteps) {
    QTest::mouseClick(form->res->button(2), Qt::LeftButton);
    form->function->setText(QStringLiteral("u8 x"));
    EXPECT_EQ(steps(), 0);
}

class Stroke : public Actions {
protected:
    void drag(Qt::MouseButton button, const std::vector<QPoint>& path, QPoint release) {
        QTest::mousePress(form->pict, button, {}, path.front());
        for (const QPoint& at : path)
            QTest::mouseMove(form->pict, at);
        QTest::mouseRelease(form->pict, button, {}, release);
    }
};

TEST_F(Stroke, EachStrokeIsOneStep) {
    drag(Qt::LeftButton, {{3, 3}, {12, 3}, {20, 3}}, {20, 3});
    drag(Qt::RightButton, {{12, 3}}, {12, 3});
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {2, 0}}));
    ASSERT_EQ(steps(), 2);
    undoIn(form->out);
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 0}, {1, 0}, {2, 0}}));
    undoIn(form->out);
    EXPECT_TRUE(setCells().empty());
    redoIn(form->out);
    redoIn(form->out);
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {2, 0}}));
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 0}, {2, 0}}));
}

TEST_F(Stroke, NoStepForAStrokeThatChangedNothing) {
    paint({{1, 1}});
    drag(Qt::LeftButton, {{9, 9}}, {9, 9});
    drag(Qt::RightButton, {{50, 50}}, {50, 50});
    drag(Qt::MiddleButton, {{30, 30}}, {30, 30});
    EXPECT_EQ(steps(), 0);
}

TEST_F(Stroke, BothButtonsMakeOneStep) {
    QTest::mousePress(form->pict, Qt::RightButton, {}, {1, 1});
    QTest::mousePress(form->pict, Qt::LeftButton, {}, {1, 1});
    QTest::mouseMove(form->pict, {9, 1});
    QTest::mouseRelease(form->pict, Qt::LeftButton, {}, {9, 1});
    QTest::mouseMove(form->pict, {17, 1});
    QTest::mouseRelease(form->pict, Qt::RightButton, {}, {17, 1});
    EXPECT_EQ(steps(), 1);
}

TEST_F(Stroke, RightStrokeReleasedOutsideIsAStep) {
    paint({{0, 0}, {1, 0}});
    drag(Qt::RightButton, {{1, 1}, {-20, 1}}, {-20, 1});
    EXPECT_EQ(setCells(), (Cells{{1, 0}}));
    ASSERT_EQ(steps(), 1);
    undoIn(form->out);
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {1, 0}}));
}

// A right stroke may begin beside the canvas (on out, say): the canvas sees no press, only the
// stroke coming over it. It is still one step of its own.
TEST_F(Stroke, RightStrokeBegunBesideTheCanvasIsAStep) {
    drag(Qt::LeftButton, {{1, 1}, {9, 1}, {17, 1}, {25, 1}}, {25, 1});
    QWindow* window = form->window()->windowHandle();
    const QPoint canvas = form->pict->pos();
    const QPoint onOut = form->out->geometry().center();
    QTest::mouseMove(window, onOut);
    QTest::mousePress(window, Qt::RightButton, {}, onOut);
    QTest::mouseMove(window, canvas + QPoint(9, 1));
    QTest::mouseMove(window, canvas + QPoint(17, 1));
    QTest::mouseRelease(window, Qt::RightButton, {}, canvas + QPoint(17, 1));
    const Cells left{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    ASSERT_EQ(setCells(), (Cells{{0, 0}, {3, 0}}));
    ASSERT_EQ(steps(), 2);

    undoIn(form->out);
    EXPECT_EQ(setCells(), left);
    EXPECT_EQ(outText(), expectedText(24, 16, left));
    redoIn(form->out);
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {3, 0}}));
    undoIn(form->out);
    undoIn(form->out);
    EXPECT_TRUE(setCells().empty());
}

// An error box (a failed paste) opens while a stroke is under way and its release happens while
// the box is up, unseen by the canvas. Once the box is closed, out shows the canvas and the
// stroke is one step.
TEST_F(Stroke, ReleaseWhileAnErrorBoxIsUpEndsTheStroke) {
    QWindow* window = form->window()->windowHandle();
    const QPoint canvas = form->pict->pos();
    toolkit::setMessageBoxHook([&](const QString& caption, const QString& text) {
        boxes.push_back({caption, text});
        // The box is modal: the release goes nowhere near the canvas.
        QWidget box;
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QTest::mouseRelease(window, Qt::LeftButton, {}, canvas + QPoint(9, 1));
    });
    QTest::mouseMove(window, canvas + QPoint(1, 1));
    QTest::mousePress(window, Qt::LeftButton, {}, canvas + QPoint(1, 1));
    QTest::mouseMove(window, canvas + QPoint(9, 1));
    QApplication::clipboard()->setText(QStringLiteral("not an array"));
    press(form->out, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 0}, {1, 0}}));
    EXPECT_EQ(steps(), 1);
    // The next stroke is a step of its own.
    drag(Qt::LeftButton, {{1, 9}}, {1, 9});
    EXPECT_EQ(steps(), 2);
}

TEST_F(Stroke, UndoDuringAStrokeUndoesItsPartSoFar) {
    QTest::mousePress(form->pict, Qt::LeftButton, {}, {1, 1});
    undoIn(form->out);
    EXPECT_TRUE(setCells().empty());
    QTest::mouseMove(form->pict, {9, 1});
    QTest::mouseRelease(form->pict, Qt::LeftButton, {}, {9, 1});
    EXPECT_EQ(setCells(), (Cells{{1, 0}}));
    undoIn(form->out);
    EXPECT_TRUE(setCells().empty());
    redoIn(form->out);
    EXPECT_EQ(setCells(), (Cells{{1, 0}}));
}

TEST_F(Actions, KeepsTheLastHundredSteps) {
    for (int i = 0; i < PictureHistory::Limit + 5; ++i)
        form->width->setText(QString::number(1 + i % 50 + (i % 2) * 50));
    EXPECT_EQ(steps(), PictureHistory::Limit);
    for (int i = 0; i < PictureHistory::Limit; ++i)
        form->actions().history().undo();
    EXPECT_FALSE(form->actions().history().canUndo());
    // The oldest five steps are gone: the width is the one after the fifth change (i = 4).
    EXPECT_EQ(form->width->text(), "5");
}

// --- The one table of keys -----------------------------------------------------------------

// The key table of docs/keys.md lists the window's additions as rows "| window | **key**, **key** |
// description |"; each row is one description of the table, with every key of the actions that
// share it, in the table's order.
TEST(ActionTable, IsTheDocumentedKeyTable) {
    QFile documentation(QStringLiteral(TESSARIN_SOURCE_DIR "/docs/keys.md"));
    ASSERT_TRUE(documentation.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<std::pair<QStringList, QString>> documented;
    const QRegularExpression row(QStringLiteral(R"(^\| window \| (\*\*.*) \| (.*) \|$)"));
    const QRegularExpression key(QStringLiteral(R"(\*\*([^*]+)\*\*)"));
    for (const QString& line : QString::fromUtf8(documentation.readAll()).split(u'\n')) {
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch())
            continue;
        QStringList keys;
        for (const auto& k : key.globalMatch(match.captured(1)))
            keys.append(k.captured(1));
        documented.emplace_back(keys, match.captured(2));
    }

    std::vector<std::pair<QStringList, QString>> table;
    for (const PictureActions::Action& action : PictureActions::table()) {
        const QString description = QString::fromStdString(action.description);
        if (table.empty() || table.back().second != description)
            table.emplace_back(QStringList(), description);
        for (const QKeySequence& k : action.keys)
            table.back().first.append(k.toString(QKeySequence::PortableText));
    }
    EXPECT_EQ(documented, table);
}

// The page's commands answer the window's keys: each one's keys are the window's action's of
// the same name, in the same order.
TEST(PageKeys, AreTheWindowKeys) {
    for (const web::PageCommand& command : web::Commands) {
        const std::string name(command.name);
        const auto& table = PictureActions::table();
        const auto action =
            std::find_if(table.begin(), table.end(), [&](const auto& a) { return name == a.name; });
        ASSERT_NE(action, table.end()) << name;
        QStringList window;
        for (const QKeySequence& k : action->keys)
            window.append(k.toString(QKeySequence::PortableText));
        QStringList page;
        for (const std::string_view key : command.keys) {
            if (!key.empty())
                page.append(QString::fromUtf8(key.data(), qsizetype(key.size())));
        }
        EXPECT_EQ(page, window) << name;
    }
}

// --- Picture commands ------------------------------------------------------------------------

struct CommandCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Cells expected; // from the cells {0,0}, {3,1}, {23,15} on 24 x 16
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class Command : public Actions, public ::testing::WithParamInterface<CommandCase> {};

const Cells CommandStart{{0, 0}, {3, 1}, {23, 15}};

Cells allBut(const Cells& cells) {
    Cells all;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 24; ++column) {
            if (!cells.count({column, row}))
                all.insert({column, row});
        }
    }
    return all;
}

TEST_P(Command, IsOneStepAndOneRegeneration) {
    const CommandCase& c = GetParam();
    paint(CommandStart);
    countRegenerations();
    press(form->out, c.key, c.modifiers);
    EXPECT_EQ(setCells(), c.expected);
    EXPECT_EQ(outText(), expectedText(24, 16, c.expected));
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(steps(), 1);
    undoIn(form->out);
    EXPECT_EQ(setCells(), CommandStart);
    EXPECT_EQ(outText(), expectedText(24, 16, CommandStart));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Command,
    ::testing::Values(
        CommandCase{"Invert", Qt::Key_I, Qt::ControlModifier, allBut(CommandStart)},
        CommandCase{"FlipLeftRight",
                    Qt::Key_H,
                    Qt::ControlModifier | Qt::AltModifier,
                    {{23, 0}, {20, 1}, {0, 15}}},
        CommandCase{"FlipTopBottom",
                    Qt::Key_V,
                    Qt::ControlModifier | Qt::AltModifier,
                    {{0, 15}, {3, 14}, {23, 0}}},
        CommandCase{"ShiftLeft", Qt::Key_Left, Qt::AltModifier, {{23, 0}, {2, 1}, {22, 15}}},
        CommandCase{"ShiftRight", Qt::Key_Right, Qt::AltModifier, {{1, 0}, {4, 1}, {0, 15}}},
        CommandCase{"ShiftUp", Qt::Key_Up, Qt::AltModifier, {{0, 15}, {3, 0}, {23, 14}}},
        CommandCase{"ShiftDown", Qt::Key_Down, Qt::AltModifier, {{0, 1}, {3, 2}, {23, 0}}},
        CommandCase{"Clear", Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, CommandsReachTheWindowFromEveryControl) {
    paint({{0, 0}});
    for (QWidget* control :
         {static_cast<QWidget*>(form->out), static_cast<QWidget*>(form->function),
          static_cast<QWidget*>(form->width->lineEdit()),
          static_cast<QWidget*>(form->height->lineEdit())}) {
        press(control, Qt::Key_Right, Qt::AltModifier);
    }
    EXPECT_EQ(setCells(), (Cells{{4, 0}}));
}

TEST_F(Actions, CommandOnABlankPictureIsNoStep) {
    countRegenerations();
    press(form->out, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(steps(), 0);
}

TEST_F(Actions, CopyPutsThePictureOnTheClipboard) {
    paint({{0, 0}, {23, 15}});
    press(form->function, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QImage image = QApplication::clipboard()->image();
    ASSERT_EQ(image.size(), QSize(24, 16));
    EXPECT_EQ(image, exchange::imageOf(form->currentPicture()));
    EXPECT_EQ(steps(), 0);
    // ...and it comes back the same way.
    form->width->setText(QStringLiteral("4"));
    press(form->out, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {23, 15}}));
}

// --- Keys in the text boxes -----------------------------------------------------------------

TEST_F(Actions, OutUndoesItsOwnTypingFirst) {
    paint({});
    form->width->setText(QStringLiteral("20"));
    form->out->moveCursor(QTextCursor::End);
    press(form->out, Qt::Key_X);
    const QString typed = expectedText(20, 16) + "x";
    ASSERT_EQ(outText(), typed);
    undoIn(form->out);
    EXPECT_EQ(outText(), expectedText(20, 16));
    EXPECT_EQ(form->width->text(), "20");
    redoIn(form->out);
    EXPECT_EQ(outText(), typed);
    // Redo with the other key, then undo twice: the typing, then the picture.
    undoIn(form->out);
    press(form->out, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(outText(), typed);
    undoIn(form->out);
    undoIn(form->out);
    EXPECT_EQ(form->width->text(), "24");
}

// The README's walk-through: type the declaration, paste the array, paint, then undo with the
// focus still in function. Undo takes back the most recent change wherever it was made, and
// redo replays in the reverse order.
TEST_F(Actions, UndoAndRedoFollowTime) {
    const QString declaration = QStringLiteral("static const uint8_t logo");
    form->function->setFocus();
    form->function->selectAll();
    QTest::keyClicks(form->function, declaration);
    QApplication::clipboard()->setText(expectedText(10, 8, {{0, 0}}));
    press(form->function, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(form->pict, Qt::LeftButton, {}, {9, 1});
    const Cells painted{{0, 0}, {1, 0}};
    ASSERT_EQ(setCells(), painted);

    undoIn(form->function);
    EXPECT_EQ(form->function->text(), declaration);
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    EXPECT_EQ(outText(), expectedText(10, 8, {{0, 0}}, 0, declaration));
    undoIn(form->function);
    EXPECT_EQ(form->width->text(), "24");
    EXPECT_EQ(form->function->text(), declaration);
    undoIn(form->function);
    EXPECT_EQ(form->function->text(), "const char out");
    EXPECT_EQ(outText(), expectedText(24, 16));

    redoIn(form->function);
    EXPECT_EQ(form->function->text(), declaration);
    EXPECT_EQ(form->width->text(), "24");
    redoIn(form->function);
    EXPECT_EQ(form->width->text(), "10");
    EXPECT_TRUE(setCells() == (Cells{{0, 0}}));
    redoIn(form->out);
    EXPECT_EQ(setCells(), painted);
    EXPECT_EQ(outText(), expectedText(10, 8, painted, 0, declaration));
}

// Typing in function on both sides of a picture step is two runs: each undo takes back one.
TEST_F(Actions, TypingOnBothSidesOfAStepIsUndoneApart) {
    form->function->end(false);
    press(form->function, Qt::Key_A);
    QTest::mouseClick(form->pict, Qt::LeftButton, {}, {1, 1});
    // The caret did not move: the box alone would take both letters back in one group.
    press(form->function, Qt::Key_B);
    ASSERT_EQ(form->function->text(), "const char outab");

    undoIn(form->function);
    EXPECT_EQ(form->function->text(), "const char outa");
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    undoIn(form->function);
    EXPECT_TRUE(setCells().empty());
    EXPECT_EQ(form->function->text(), "const char outa");
    undoIn(form->function);
    EXPECT_EQ(form->function->text(), "const char out");
    redoIn(form->function);
    redoIn(form->function);
    EXPECT_EQ(form->function->text(), "const char outa");
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    redoIn(form->function);
    EXPECT_EQ(form->function->text(), "const char outab");
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 0}}, 0, QStringLiteral("const char outab")));
}

namespace {

// What rewrites out's text without being an undo step itself: a new radix, a layout picked from
// out's menu.
struct Rewrite {
    const char* name;
    void (*pick)(Tmainform& form);
    // Whether the pick still stands.
    bool (*stands)(const Tmainform& form);
    // Back to the first choice, which is remembered for the tests that follow.
    void (*reset)(Tmainform& form);
};

const Rewrite Rewrites[] = {
    {"Radix", [](Tmainform& form) { QTest::mouseClick(form.res->button(1), Qt::LeftButton); },
     [](const Tmainform& form) { return form.res->itemIndex() == 1; }, [](Tmainform&) {}},
    {"Layout",
     [](Tmainform& form) { form.actions().layoutChoice().setValue(picture::Layout::Rows); },
     [](const Tmainform& form) {
         return form.actions().layoutChoice().value() == picture::Layout::Rows;
     },
     [](Tmainform& form) { form.actions().layoutChoice().setValue(picture::Layout::Pages); }},
};

class RewrittenTyping : public Actions, public ::testing::WithParamInterface<Rewrite> {};

} // namespace

// out's typing that a rewrite replaced comes back first, as it was, and the pick stands; a redo
// brings the rewrite back. Then the turn goes on to the change before the typing.
TEST_P(RewrittenTyping, ComesBackFirst) {
    const Rewrite& rewrite = GetParam();
    form->width->setText(QStringLiteral("20"));
    paint({{1, 1}});
    form->out->moveCursor(QTextCursor::End);
    form->out->setFocus();
    QTest::keyClicks(form->out, QStringLiteral(" // kept?"));
    const QString typed = outText();
    ASSERT_TRUE(typed.endsWith(" // kept?"));
    rewrite.pick(*form);
    const QString rewritten = outText();
    ASSERT_FALSE(rewritten.contains(QStringLiteral("kept?")));
    ASSERT_NE(rewritten, expectedText(20, 16, {{1, 1}}));
    undoIn(form->out);
    EXPECT_EQ(outText(), typed);
    EXPECT_TRUE(rewrite.stands(*form));
    EXPECT_EQ(form->width->text(), "20");
    EXPECT_EQ(steps(), 1);
    redoIn(form->out);
    EXPECT_EQ(outText(), rewritten);
    undoIn(form->out);
    undoIn(form->out);
    EXPECT_EQ(form->width->text(), "24");
    EXPECT_TRUE(rewrite.stands(*form));
    EXPECT_FALSE(outText().contains(QStringLiteral("kept?")));
    rewrite.reset(*form);
}

INSTANTIATE_TEST_SUITE_P(Picks, RewrittenTyping, ::testing::ValuesIn(Rewrites),
                         [](const auto& info) { return std::string(info.param.name); });

// Typing in out undone before a step of the picture is undone and redone comes back with the
// redo that follows, in the reverse order of the undos.
TEST_F(Actions, RedoReplaysTypingInOutAfterThePicture) {
    QTest::mouseClick(form->pict, Qt::LeftButton, {}, {1, 1});
    const QString painted = outText();
    form->out->moveCursor(QTextCursor::End);
    form->out->setFocus();
    QTest::keyClicks(form->out, QStringLiteral(" // note"));
    const QString typed = painted + " // note";
    ASSERT_EQ(outText(), typed);
    undoIn(form->out);
    EXPECT_EQ(outText(), painted);
    undoIn(form->out);
    EXPECT_TRUE(setCells().empty());
    press(form->out, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(outText(), painted);
    press(form->out, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(outText(), typed);
    press(form->out, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(outText(), typed);
    undoIn(form->out);
    EXPECT_EQ(outText(), painted);
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
}

// The Undo and Redo entries of the text boxes' context menus follow time as the keys do.
TEST_F(Actions, MenuUndoAndRedoFollowTime) {
    const auto pick = [](QWidget* box, const char* name) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* entry = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());
        menu->close();
        entry->trigger();
    };
    form->function->end(false);
    press(form->function, Qt::Key_A);
    QTest::mouseClick(form->pict, Qt::LeftButton, {}, {1, 1});
    press(form->function, Qt::Key_B);
    ASSERT_EQ(form->function->text(), "const char outab");

    pick(form->function, "edit-undo");
    EXPECT_EQ(form->function->text(), "const char outa");
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    undoIn(form->function);
    EXPECT_EQ(form->function->text(), "const char outa");
    EXPECT_TRUE(setCells().empty());
    // out has no typing of its own to undo or redo; its entries still reach the picture.
    pick(form->out->viewport(), "edit-redo");
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    pick(form->out->viewport(), "edit-undo");
    EXPECT_TRUE(setCells().empty());
}

TEST_F(Actions, SpinBoxesGiveUndoToThePicture) {
    QLineEdit* edit = form->width->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("30"));
    ASSERT_EQ(form->width->text(), "30");
    ASSERT_EQ(steps(), 2);
    undoIn(edit);
    EXPECT_EQ(form->width->text(), "3");
    undoIn(edit);
    EXPECT_EQ(form->width->text(), "24");
    redoIn(edit);
    EXPECT_EQ(form->width->text(), "3");
    EXPECT_EQ(form->canvas().width(), 24);
}

// Alt with an arrow key keeps what the control did with it before: a step in a spin box, a move
// of the selection in res.
TEST_F(Actions, ArrowKeysStayWithSpinBoxesAndRes) {
    paint({{0, 0}});
    press(form->width->lineEdit(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(form->width->text(), "25");
    press(form->height->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(form->height->text(), "8");
    press(form->res->button(0), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(form->res->itemIndex(), 1);
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
}

} // namespace
