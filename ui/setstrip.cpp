/*
 * Lays out, scrolls and paints a row of equal slots, one for each picture, and reports clicks on
 * them. Slot geometry is computed on demand from the cell size, the height limit and the font, so
 * painting, hit testing and scrolling agree. Picture contents are not kept: painting calls the
 * reader for the slots in view. placeIn() ties the strip to a form: it measures the room, sets the
 * height limit, and only then reads the resulting height and sizes the form's band.
 */
#include "ui/setstrip.h"

#include "toolkit/form.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Space around a thumbnail: its frame, then the gap to the next slot and to the strip's edge.
constexpr int Frame = 2;
constexpr int Gap = 6;
// The strip's place: under the layout's controls, across the window's width.
constexpr int StripLeft = 8;
constexpr int StripMargin = 8;

} // namespace

SetStrip::SetStrip(QWidget* parent) : QAbstractScrollArea(parent) {
    // chromeHeight() counts this bar unconditionally, so it stays shown even when the whole row
    // fits, and the strip's height does not depend on the number of pictures.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void SetStrip::setPictures(int count, int width, int height, Reader read, Labeller label) {
    m_count = std::max(0, count);
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_read = std::move(read);
    m_label = std::move(label);
    // An index past the end of a shorter set falls back to its last picture. The inner max keeps
    // the bounds in order for an empty set, as std::clamp needs.
    m_current = std::clamp(m_current, 0, std::max(0, m_count - 1));
    // The range comes first, since the scroll bar clips to it the value that scrollToCurrent()
    // sets.
    updateScrollBar();
    scrollToCurrent();
    viewport()->update();
}

void SetStrip::setCurrent(int index) {
    m_current = std::clamp(index, 0, std::max(0, m_count - 1));
    scrollToCurrent();
    viewport()->update();
}

void SetStrip::setHeightLimit(int pixels) {
    if (pixels == m_heightLimit)
        return;
    m_heightLimit = pixels;
    updateScrollBar();
    scrollToCurrent();
    viewport()->update();
}

int SetStrip::chromeHeight() const {
    const int scrollBar = horizontalScrollBar()->sizeHint().height();
    return Gap + 2 * Frame + fontMetrics().height() + Gap + scrollBar + 2 * frameWidth();
}

QSize SetStrip::thumbnailSize() const {
    const QSize natural(m_width * Scale, m_height * Scale);
    const int room = m_heightLimit - chromeHeight();
    // Returning for a zero height also keeps the division below defined.
    if (m_height == 0 || room >= natural.height())
        return natural;
    // 32 x 64 cells are naturally 64 x 128 pixels; with room for 40 they become 20 x 40. A picture
    // naturally 12 high stays at 12 instead of being stretched to 16, and a negative room ends at
    // the same floor.
    const int height = std::max(room, std::min(MinThumbnailHeight, natural.height()));
    return {std::max(1, int(std::lround(double(m_width) * height / m_height))), height};
}

int SetStrip::slotWidth() const {
    // Wide enough for the longest label, a glyph's character and a six-digit code, under a narrow
    // glyph.
    const int label = fontMetrics().horizontalAdvance(QStringLiteral("W 10FFFF"));
    return std::max(thumbnailSize().width() + 2 * Frame, label) + Gap;
}

int SetStrip::stripHeight() const {
    return chromeHeight() + thumbnailSize().height();
}

QRect SetStrip::thumbnailRect(int index) const {
    const int slot = slotWidth();
    const QSize size = thumbnailSize();
    const int left =
        Gap + index * slot - horizontalScrollBar()->value() + (slot - Gap - size.width()) / 2;
    return {QPoint(left, Gap + Frame), size};
}

int SetStrip::indexAt(QPoint point) const {
    const int x = point.x() + horizontalScrollBar()->value() - Gap;
    // Tested before dividing, as a small negative x would truncate to slot 0 and hit the first
    // picture. Only x counts, so a label and the gap after it belong to their picture too.
    if (x < 0 || m_count == 0)
        return -1;
    const int index = x / slotWidth();
    return index < m_count ? index : -1;
}

void SetStrip::updateScrollBar() {
    const int whole = Gap + m_count * slotWidth();
    horizontalScrollBar()->setRange(0, std::max(0, whole - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(slotWidth());
}

void SetStrip::scrollToCurrent() {
    const int slot = slotWidth();
    const int left = Gap + m_current * slot;
    QScrollBar* bar = horizontalScrollBar();
    if (left < bar->value())
        bar->setValue(left - Gap);
    else if (left + slot > bar->value() + viewport()->width())
        bar->setValue(left + slot - viewport()->width());
}

void SetStrip::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void SetStrip::paintEvent(QPaintEvent*) {
    if (m_count == 0 || !m_read)
        return;
    QPainter painter(viewport());
    const int slot = slotWidth();
    // With slots of 60 and a scroll value of 250, 244 / 60 starts at picture 4, which is partly
    // cut off on the left.
    const int first = std::max(0, (horizontalScrollBar()->value() - Gap) / slot);
    const int labelTop = Gap + thumbnailSize().height() + 2 * Frame;
    const QColor ink = palette().color(QPalette::Text);
    for (int index = first; index < m_count; ++index) {
        const QRect thumbnail = thumbnailRect(index);
        if (thumbnail.left() - Frame > viewport()->width())
            break;
        const picture::Picture picture = m_read(index);
        QImage image(std::max(1, picture.width), std::max(1, picture.height), QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int row = 0; row < picture.height; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int column = 0; column < picture.width; ++column) {
                if (picture.at(column, row))
                    line[column] = qRgb(0, 0, 0);
            }
        }
        // The current one's frame is the band of Frame pixels around it, filled before the
        // picture so that it never covers the picture's last column or row.
        const QRect frame = thumbnail.adjusted(-Frame, -Frame, Frame - 1, Frame - 1);
        if (index == m_current) {
            painter.fillRect(thumbnail.adjusted(-Frame, -Frame, Frame, Frame),
                             palette().color(QPalette::Highlight));
        } else {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(frame.adjusted(1, 1, -1, -1));
        }
        // Whole screen pixels per cell, or fewer in a strip made lower, never smoothed.
        painter.drawImage(thumbnail, image);
        painter.setPen(ink);
        const QRect label(Gap + index * slot - horizontalScrollBar()->value(), labelTop, slot - Gap,
                          fontMetrics().height());
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                         m_label ? m_label(index) : QString::number(index));
    }
}

void SetStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position().toPoint());
    if (index >= 0)
        emit picked(index);
}

void SetStrip::contextMenuEvent(QContextMenuEvent* event) {
    // Without a filler a right click does nothing, not even pick the picture under it.
    if (!m_fillMenu)
        return;
    // The event is the viewport's, as a press is, its point in the viewport's coordinates.
    if (const int index = indexAt(event->pos()); index >= 0)
        emit picked(index);
    QMenu menu(this);
    m_fillMenu(menu);
    menu.exec(event->globalPos());
}

void SetStrip::placeIn(toolkit::Form& form) {
    // What reaches below the layout's area widens the band, so the strip covers nothing.
    QWidget* window = form.window();
    const int layoutBottom = window->height() - form.bottomBand();
    int lowest = 0;
    for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() rather than isVisible(), which is false for every child while the window
        // itself is not shown yet. The strip is left out so that a repeated call does not measure
        // its own place.
        if (control != this && !control->isWindow() && !control->isHidden())
            lowest = std::max(lowest, control->geometry().bottom() + 1);
    }
    const int below = lowest > layoutBottom ? lowest - layoutBottom + StripMargin : 0;
    const QScreen* screen = window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const int room = area.isEmpty() ? std::numeric_limits<int>::max() / 2
                                    : area.height() - form.frameExtent().height() - layoutBottom;
    setHeightLimit(room - below - StripMargin);
    const int height = stripHeight();
    // The band is capped by the room but always holds the strip. With below 20, room 90 and a
    // strip that cannot go under 76, the wanted 104 becomes 90, and the strip covers the lowest 14
    // pixels of the controls.
    form.setBottomBand(
        std::max(height + StripMargin, std::min(below + height + StripMargin, room)));
    setGeometry(StripLeft, window->height() - height - StripMargin, window->width() - 2 * StripLeft,
                height);
    form.setAnchors(this, toolkit::AnchorLeft | toolkit::AnchorRight | toolkit::AnchorBottom);
    show();
    // QRect::bottom() is the last row inside, hence the + 1. With an area of rows 0 to 1039, a
    // window 700 high moves to 340; one taller than the area stays at its top.
    if (const QRect outer = window->frameGeometry();
        window->isVisible() && !area.isEmpty() && outer.bottom() > area.bottom())
        window->move(outer.left(), std::max(area.top(), area.bottom() + 1 - outer.height()));
}

void SetStrip::leave(toolkit::Form& form) {
    hide();
    form.setBottomBand(0);
}
