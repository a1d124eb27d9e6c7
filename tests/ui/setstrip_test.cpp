#include "picture/picture.h"
#include "ui/setstrip.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

// The strip on its own, over pictures held in the test: picture i of a set has its cell (i, 0)
// set, and each read is counted.

namespace {

class Strip : public ::testing::Test {
protected:
    void SetUp() override {
        strip.resize(300, 100);
        strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    }

    // `count` pictures of width x height cells.
    void fill(int count, int width = 10, int height = 8) {
        pictures.assign(std::size_t(count), picture::Picture(width, height));
        for (int i = 0; i < count; ++i)
            pictures[std::size_t(i)].set(i % width, 0, true);
        strip.setPictures(
            count, width, height,
            [this](int index) {
                read.insert(index);
                return pictures.at(std::size_t(index));
            },
            [](int index) { return QString::number(index); });
    }

    // What the viewport shows, one image pixel per screen pixel.
    QImage shown() {
        read.clear();
        return strip.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    int slot() const { return strip.thumbnailRect(1).left() - strip.thumbnailRect(0).left(); }
    QRect view() const { return strip.viewport()->rect(); }
    bool inView(int index) const { return view().contains(strip.thumbnailRect(index)); }

    SetStrip strip;
    std::vector<picture::Picture> pictures;
    std::set<int> read;
};

TEST_F(Strip, CurrentStaysAmongThePictures) {
    strip.setCurrent(5);
    EXPECT_EQ(strip.current(), 0);
    fill(3);
    strip.setCurrent(7);
    EXPECT_EQ(strip.current(), 2);
    strip.setCurrent(-3);
    EXPECT_EQ(strip.current(), 0);
    strip.setCurrent(2);
    fill(2);
    EXPECT_EQ(strip.current(), 1);
    strip.setPictures(-4, 10, 8, {}, {});
    EXPECT_EQ(strip.count(), 0);
    EXPECT_EQ(strip.current(), 0);
    EXPECT_EQ(strip.indexAt({20, 20}), -1);
}

// A point maps to the picture whose slot holds it: its thumbnail and the space up to the next.
TEST_F(Strip, EveryThumbnailMapsBackToItsIndex) {
    fill(40, 6, 16);
    for (const int current : {0, 39, 20}) {
        strip.setCurrent(current);
        int seen = 0;
        for (int index = 0; index < strip.count(); ++index) {
            const QRect thumbnail = strip.thumbnailRect(index);
            EXPECT_EQ(thumbnail.size(), QSize(6 * SetStrip::Scale, 16 * SetStrip::Scale));
            if (!view().intersects(thumbnail))
                continue;
            ++seen;
            for (const QPoint point : {thumbnail.topLeft(), thumbnail.center(),
                                       thumbnail.bottomRight(), QPoint(thumbnail.left(), 1)})
                EXPECT_EQ(strip.indexAt(point), index) << current << ": " << index;
        }
        EXPECT_GT(seen, 3);
    }
    // Before the first slot and after the last there is none.
    fill(2);
    EXPECT_EQ(strip.indexAt({strip.thumbnailRect(0).left() - slot(), 10}), -1);
    EXPECT_EQ(strip.indexAt({strip.thumbnailRect(1).left() + slot(), 10}), -1);
}

// The current picture is scrolled into view whichever way the strip must go to show it.
TEST_F(Strip, TheCurrentThumbnailIsInView) {
    fill(60);
    ASSERT_FALSE(inView(59));
    for (const int current : {59, 58, 0, 30, 31, 29, 59}) {
        strip.setCurrent(current);
        EXPECT_TRUE(inView(current)) << current;
    }
    strip.setCurrent(0);
    EXPECT_EQ(strip.horizontalScrollBar()->value(), 0);
    // A set that no longer reaches the scrolled place.
    strip.setCurrent(59);
    fill(3);
    EXPECT_TRUE(inView(2));
    EXPECT_TRUE(inView(0));
}

TEST_F(Strip, ItsHeightHoldsAThumbnailItsLabelAndTheScrollBar) {
    fill(60, 10, 8);
    const int eight = strip.stripHeight();
    fill(60, 10, 24);
    EXPECT_EQ(strip.stripHeight() - eight, 16 * SetStrip::Scale);
    strip.resize(300, strip.stripHeight());
    QCoreApplication::processEvents();
    EXPECT_GE(view().height(), strip.thumbnailRect(0).bottom() + 1 + strip.fontMetrics().height());
    EXPECT_TRUE(strip.horizontalScrollBar()->isVisible());
}

// Under a height limit the thumbnails shrink, keeping their shape, to fit the strip in it, down
// to MinThumbnailHeight; they never grow past Scale pixels a cell.
TEST_F(Strip, AHeightLimitShrinksTheThumbnailsKeepingTheirShape) {
    fill(3, 40, 64);
    const int natural = strip.stripHeight();
    strip.setHeightLimit(natural + 500);
    EXPECT_EQ(strip.thumbnailRect(0).size(), QSize(80, 128));
    strip.setHeightLimit(natural - 64);
    EXPECT_EQ(strip.stripHeight(), natural - 64);
    EXPECT_EQ(strip.thumbnailRect(0).size(), QSize(40, 64));
    EXPECT_EQ(strip.indexAt(strip.thumbnailRect(2).center()), 2);
    strip.setHeightLimit(10);
    EXPECT_EQ(strip.thumbnailRect(0).size(), QSize(10, SetStrip::MinThumbnailHeight));
    EXPECT_GT(strip.stripHeight(), 10);
    // A picture already lower than the least height keeps its own.
    fill(3, 3, 4);
    EXPECT_EQ(strip.thumbnailRect(0).size(), QSize(6, 8));
}

// Each cell is Scale x Scale screen pixels, black where set and white where clear; only the
// pictures in view are read, when drawn, so a repaint shows the latest edit.
TEST_F(Strip, DrawsThePicturesInViewAsTheyAreNow) {
    fill(100, 10, 8);
    strip.setCurrent(50);
    const QImage image = shown();
    std::set<int> visible;
    for (int index = 0; index < strip.count(); ++index) {
        const QRect thumbnail = strip.thumbnailRect(index);
        if (!view().intersects(thumbnail))
            continue;
        visible.insert(index);
        const picture::Picture& picture = pictures[std::size_t(index)];
        for (int y = 0; y < thumbnail.height(); ++y) {
            for (int x = 0; x < thumbnail.width(); ++x) {
                const QPoint at = thumbnail.topLeft() + QPoint(x, y);
                if (!image.rect().contains(at))
                    continue;
                const bool set = picture.at(x / SetStrip::Scale, y / SetStrip::Scale);
                ASSERT_EQ(image.pixel(at), set ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << index << " at " << x << ", " << y;
            }
        }
    }
    ASSERT_GE(visible.size(), 3u);
    EXPECT_TRUE(std::includes(read.begin(), read.end(), visible.begin(), visible.end()));
    EXPECT_LE(read.size(), visible.size() + 2);
    for (const int index : read)
        EXPECT_TRUE(view().adjusted(-slot(), 0, slot(), 0).intersects(strip.thumbnailRect(index)))
            << index;

    pictures[50].set(9, 7, true);
    const QRect current = strip.thumbnailRect(50);
    const QPoint cell = current.topLeft() + QPoint(9, 7) * SetStrip::Scale;
    EXPECT_EQ(shown().pixel(cell), qRgb(0, 0, 0));
    // The current thumbnail's frame is the highlight; the others' is not.
    const QRgb highlight = strip.palette().color(QPalette::Highlight).rgb();
    for (const QPoint beside : {QPoint(current.left() - 1, current.center().y()),
                                QPoint(current.right() + 1, current.center().y()),
                                QPoint(current.center().x(), current.top() - 1),
                                QPoint(current.center().x(), current.bottom() + 1)})
        EXPECT_EQ(image.pixel(beside), highlight) << beside.x() << ", " << beside.y();
    const QRect next = strip.thumbnailRect(51);
    EXPECT_NE(image.pixel(next.left() - 1, next.center().y()), highlight);
}

TEST_F(Strip, ALeftPressPicksTheThumbnailUnderIt) {
    fill(2);
    ASSERT_EQ(strip.indexAt({view().right(), 10}), -1);
    QSignalSpy picked(&strip, &SetStrip::picked);
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, strip.thumbnailRect(1).center());
    QTest::mouseClick(strip.viewport(), Qt::RightButton, {}, strip.thumbnailRect(0).center());
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, {view().right(), 10});
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, strip.thumbnailRect(0).topLeft());
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(picked.at(1).at(0).toInt(), 0);
    // Picking is the owner's: the strip's current stays until it is told.
    EXPECT_EQ(strip.current(), 0);
}

// The context menu picks the thumbnail under the pointer first, then shows what the owner
// fills in; without an owner's menu it does neither.
TEST_F(Strip, TheContextMenuPicksFirstThenShowsTheOwnersEntries) {
    fill(3);
    ASSERT_EQ(strip.indexAt({view().right(), 10}), -1);
    QSignalSpy picked(&strip, &SetStrip::picked);
    const auto openMenuAt = [this](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, strip.viewport()->mapToGlobal(at));
        QApplication::sendEvent(strip.viewport(), &event);
    };
    openMenuAt(strip.thumbnailRect(2).center());
    EXPECT_EQ(picked.count(), 0);

    std::vector<int> pickedBeforeFill;
    strip.setMenuFiller([&](QMenu& menu) {
        pickedBeforeFill.push_back(int(picked.count()));
        menu.addAction(QStringLiteral("Remove"));
        QTimer::singleShot(0, &menu, &QMenu::close);
    });
    openMenuAt(strip.thumbnailRect(2).center());
    openMenuAt({view().right(), 10});
    // At the first point of a slot, as a press there picks.
    int first = 0;
    while (strip.indexAt({first, 10}) != 1)
        ++first;
    openMenuAt({first, 10});
    EXPECT_EQ(pickedBeforeFill, (std::vector<int>{1, 1, 2}));
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(picked.at(1).at(0).toInt(), 1);
}

} // namespace
