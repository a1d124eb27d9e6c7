#include "toolkit/imagecontrol.h"
#include "ui/main.h"
#include "windowfixture.h"

#include <QImage>
#include <QTest>
#include <QWindow>
#include <QtMath>
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <utility>

// The window at the scale factor CTest gives this process in QT_SCALE_FACTOR. The canvas is in
// logical pixels, a cell 8 x 8 of them, so it scales with the window; the mouse is sent to single
// device pixels, and every device pixel that shows a cell must paint that cell.

using namespace windowtest;

namespace {

constexpr QRgb Black = 0xff000000;
constexpr QRgb White = 0xffffffff;

using Pixels = std::set<std::pair<int, int>>;

class Scaled : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        showAndActivate();
        m_ratio = form->window()->devicePixelRatioF();
        const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
        ASSERT_NEAR(m_ratio, factor.isEmpty() ? 1.0 : factor.toDouble(), 1e-4);
        // The white of the blank canvas, in device pixels of the window, around the canvas.
        const QImage shot = grab();
        const QRect near = deviceRect(form->pict->geometry()).adjusted(-3, -3, 3, 3);
        for (int y = near.top(); y <= near.bottom(); ++y) {
            for (int x = near.left(); x <= near.right(); ++x) {
                if (shot.pixel(x, y) == White)
                    m_canvas.insert({x, y});
            }
        }
    }

    QRect deviceRect(const QRect& logical) const {
        return QRectF(logical.x() * m_ratio, logical.y() * m_ratio, logical.width() * m_ratio,
                      logical.height() * m_ratio)
            .toAlignedRect();
    }

    QImage grab() const {
        return form->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A left click on one device pixel of the window, as the platform reports it.
    void clickDevice(int x, int y) {
        QWindow* window = form->window()->windowHandle();
        const QPointF local(x / m_ratio, y / m_ratio);
        const QPointF global = local + QPointF(window->position());
        m_time += 1000; // never a double click
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, {}, m_time);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, {}, m_time + 1);
    }

    // The cells one click paints; the canvas is blank again afterwards.
    Cells clickedCells(int x, int y) {
        clickDevice(x, y);
        const Cells cells = setCells();
        for (const auto& [column, row] : cells)
            form->paintCell(column * 8, row * 8, picture::White);
        return cells;
    }

    bool onCanvas(int x, int y) const { return m_canvas.count({x, y}) != 0; }

    qreal m_ratio = 1;
    Pixels m_canvas;
    int m_time = 0;
};

TEST_F(Scaled, CanvasAndDiagramAreInLogicalPixels) {
    EXPECT_EQ(form->pict->geometry(), QRect(151, 201, 192, 128));
    EXPECT_EQ(form->Image1->size(), QSize(185, 108));
    // The canvas shows white on every device pixel of its logical rectangle, give or take the
    // rounding of its edges.
    const QRect device = deviceRect(form->pict->geometry());
    EXPECT_NEAR(double(m_canvas.size()), double(device.width()) * device.height(),
                2.0 * (device.width() + device.height()));
}

struct CellCase {
    const char* name;
    int column;
    int row;
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledCell : public Scaled, public ::testing::WithParamInterface<CellCase> {};

// The cell shows as a crisp square of 8 x 8 logical pixels; a click on any device pixel of it
// paints it, and a click on any device pixel around it paints another cell or, off the canvas,
// nothing.
TEST_P(ScaledCell, EveryDevicePixelOfTheCellPaintsIt) {
    const CellCase& c = GetParam();
    form->paintCell(c.column * 8, c.row * 8, picture::Black);
    const QImage shot = grab();
    Pixels black;
    QRect bounds;
    for (const auto& [x, y] : m_canvas) {
        if (shot.pixel(x, y) == Black) {
            black.insert({x, y});
            bounds |= QRect(x, y, 1, 1);
        }
    }
    // A full square of 8 x 8 logical pixels: whole device pixels, so a side takes the nearest
    // whole number on either side where 8 logical pixels are no whole number of device pixels.
    for (const int side : {bounds.width(), bounds.height()}) {
        EXPECT_GE(side, qFloor(8 * m_ratio));
        EXPECT_LE(side, qCeil(8 * m_ratio));
    }
    ASSERT_EQ(black.size(), std::size_t(bounds.width() * bounds.height()));
    form->paintCell(c.column * 8, c.row * 8, picture::White);

    const QRect around = bounds.adjusted(-1, -1, 1, 1);
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            const Cells cells = clickedCells(x, y);
            if (black.count({x, y}))
                EXPECT_EQ(cells, (Cells{{c.column, c.row}})) << "device " << x << "," << y;
            else if (!onCanvas(x, y))
                EXPECT_TRUE(cells.empty()) << "device " << x << "," << y;
            else
                EXPECT_TRUE(cells.size() == 1 && !cells.count({c.column, c.row}))
                    << "device " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scaled, ScaledCell,
                         ::testing::Values(CellCase{"TopLeft", 0, 0}, CellCase{"Inner", 5, 3},
                                           CellCase{"TopRight", 23, 0},
                                           CellCase{"BottomLeft", 0, 15},
                                           CellCase{"BottomRight", 23, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// Along each edge of the canvas, the outermost device pixels paint the outermost cells and the
// device pixels just beyond them paint nothing.
TEST_F(Scaled, EdgesOfTheCanvas) {
    ASSERT_FALSE(m_canvas.empty());
    QRect bounds;
    for (const auto& [x, y] : m_canvas)
        bounds |= QRect(x, y, 1, 1);
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        for (const auto& [x, column] : {std::pair{bounds.left(), 0}, {bounds.right(), 23}}) {
            const Cells cells = clickedCells(x, y);
            EXPECT_TRUE(cells.size() == 1 && cells.begin()->first == column)
                << "device " << x << "," << y;
            EXPECT_TRUE(clickedCells(x + (column == 0 ? -1 : 1), y).empty())
                << "beside device " << x << "," << y;
        }
    }
    for (int x = bounds.left(); x <= bounds.right(); ++x) {
        for (const auto& [y, row] : {std::pair{bounds.top(), 0}, {bounds.bottom(), 15}}) {
            const Cells cells = clickedCells(x, y);
            EXPECT_TRUE(cells.size() == 1 && cells.begin()->second == row)
                << "device " << x << "," << y;
            EXPECT_TRUE(clickedCells(x, y + (row == 0 ? -1 : 1)).empty())
                << "beside device " << x << "," << y;
        }
    }
}

} // namespace
