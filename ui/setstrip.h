#pragma once

#include "picture/picture.h"

#include <QAbstractScrollArea>
#include <QString>
#include <functional>
#include <limits>

class QMenu;

namespace toolkit {
class Form;
}

// A row of thumbnails, one for each picture of the window's set, each with its label under it
// (the index, or a font's character and code). The current one is framed; a left click makes
// another current, and the context menu is the one the owner fills. The thumbnails scroll
// sideways; only those in view are drawn, each read when it is drawn, so the strip follows every
// edit on the next repaint.
class SetStrip : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Each picture is drawn at this many screen pixels per cell, without smoothing, unless a
    // height limit makes it smaller.
    static constexpr int Scale = 2;
    // The least height a thumbnail shrinks to.
    static constexpr int MinThumbnailHeight = 16;

    using Reader = std::function<picture::Picture(int index)>;
    using Labeller = std::function<QString(int index)>;
    using MenuFiller = std::function<void(QMenu& menu)>;

    explicit SetStrip(QWidget* parent = nullptr);

    // `count` pictures of width x height cells.
    void setPictures(int count, int width, int height, Reader read, Labeller label);
    void setCurrent(int index);
    int current() const { return m_current; }
    int count() const { return m_count; }
    void setMenuFiller(MenuFiller fill) { m_fillMenu = std::move(fill); }

    // The height that shows a whole row of thumbnails with their labels and the scroll bar.
    int stripHeight() const;
    // The thumbnails shrink, keeping their shape, so that stripHeight() is at most `pixels`,
    // as far as MinThumbnailHeight allows; no larger than Scale pixels per cell.
    void setHeightLimit(int pixels);
    // Shows the strip in the form's window, under its lowest control (the canvas however tall it
    // has grown) and across its width, the form's bottom band widened to hold it; the window
    // never grows past its screen's free area: the thumbnails shrink to fit, and where even the
    // lowest strip cannot, it covers the canvas's last rows. A window shown already moves up as
    // far as its growth needs.
    void placeIn(toolkit::Form& form);
    // Hides the strip and gives the form its band back.
    void leave(toolkit::Form& form);
    // The picture under a point of the viewport, or -1.
    int indexAt(QPoint point) const;
    // The place of a thumbnail (its picture, without the frame) in the viewport.
    QRect thumbnailRect(int index) const;

signals:
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Everything of the strip's height but the thumbnail.
    int chromeHeight() const;
    QSize thumbnailSize() const;
    int slotWidth() const;
    void updateScrollBar();
    void scrollToCurrent();

    int m_count = 0;
    int m_width = 0;
    int m_height = 0;
    int m_current = 0;
    int m_heightLimit = std::numeric_limits<int>::max();
    Reader m_read;
    Labeller m_label;
    MenuFiller m_fillMenu;
};
