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

    bool enters(const QMimeData& data) {
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &enter);
        return enter.isAccepted();
    }

    // Qt delivers a drop to the widget that accepted the drag's entry.
    void drop(const QMimeData& data) {
        ASSERT_TRUE(enters(data));
        QDropEvent event(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &event);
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
