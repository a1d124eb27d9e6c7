#include "ui/picturedrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <exception>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

// A widget made a picture drop target: what it takes, and where a failing handler's error goes.

namespace {

class Drop : public ::testing::Test {
protected:
    Drop() {
        new PictureDrop(
            &target,
            [this](const QMimeData& data) {
                dropped.push_back(data.text());
                if (data.text() == "bad")
                    throw std::runtime_error("not a picture");
            },
            [this](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    failures.emplace_back(e.what());
                }
            });
    }

    // A drag enters with the actions the source allows; Shift makes Qt propose a move where
    // one is allowed, as a text box dragging its selection proposes one.
    bool enters(const QMimeData& data, Qt::DropActions allowed = Qt::CopyAction,
                Qt::DropAction* taken = nullptr) {
        QDragEnterEvent enter(QPoint(1, 1), allowed, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(&target, &enter);
        if (taken)
            *taken = enter.dropAction();
        return enter.isAccepted();
    }

    // Qt delivers a drop to the widget that accepted the drag's entry; returns the action the
    // source is told.
    Qt::DropAction drop(const QMimeData& data, Qt::DropActions allowed = Qt::CopyAction) {
        EXPECT_TRUE(enters(data, allowed));
        QDropEvent event(QPoint(1, 1), allowed, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(&target, &event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }

    QWidget target;
    std::vector<QString> dropped;
    std::vector<std::string> failures;
};

TEST_F(Drop, TakesImagesFilesAndText) {
    EXPECT_TRUE(target.acceptDrops());
    QMimeData image;
    image.setImageData(QImage(2, 2, QImage::Format_RGB32));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/glyph.h"))});
    QMimeData text;
    text.setText(QStringLiteral("{ 0x1 }"));
    QMimeData bytes;
    bytes.setData(QStringLiteral("application/octet-stream"), "\x01");
    EXPECT_TRUE(enters(image));
    EXPECT_TRUE(enters(file));
    EXPECT_TRUE(enters(text));
    EXPECT_FALSE(enters(bytes));
}

// A source that proposes a move (as a text box dragging its selection does) deletes the text
// once told the drop moved it: the drop is taken as a copy, whether it succeeds or fails.
TEST_F(Drop, IsACopyWhateverTheSourceProposes) {
    QMimeData good;
    good.setText(QStringLiteral("{ 0x1 }"));
    QMimeData bad;
    bad.setText(QStringLiteral("bad"));
    const Qt::DropActions copyOrMove = Qt::MoveAction | Qt::CopyAction;
    Qt::DropAction entered = Qt::IgnoreAction;
    {
        QDropEvent proposal(QPoint(1, 1), copyOrMove, &good, Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(proposal.proposedAction(), Qt::MoveAction);
    }
    EXPECT_TRUE(enters(good, copyOrMove, &entered));
    EXPECT_EQ(entered, Qt::CopyAction);
    EXPECT_EQ(drop(good, copyOrMove), Qt::CopyAction);
    EXPECT_EQ(drop(bad, copyOrMove), Qt::CopyAction);
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped.size(), 2u);
    // A source that only lets its data be moved is refused.
    EXPECT_FALSE(enters(good, Qt::MoveAction));
}

TEST_F(Drop, AFailureIsReportedAfterTheDrop) {
    QMimeData bad;
    bad.setText(QStringLiteral("bad"));
    drop(bad);
    EXPECT_EQ(dropped.size(), 1u);
    EXPECT_TRUE(failures.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, std::vector<std::string>{"not a picture"});
}

} // namespace
