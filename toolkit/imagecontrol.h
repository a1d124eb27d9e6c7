#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

class QMouseEvent;
class QPainter;

namespace toolkit {

// Shows an image from its top-left corner, one image pixel per logical pixel, so the image
// scales with the rest of the window on a scaled screen, drawn crisp (each device pixel shows
// exactly one image pixel, no smoothing). Mouse coordinates are in image pixels too, and a
// device pixel maps to the very image pixel it shows.
//
// Differences from a QLabel with a pixmap:
// - the image may be a view over a buffer the caller owns (QImage over external data): the
//   control never copies it; the caller calls imageChanged() with the image rectangle that
//   changed, and only that area is repainted;
// - no stretching, centring or transparency; with autoSize() the control takes the image's size,
//   otherwise it keeps its own: a larger image is cut off at its edges, beside a smaller one the
//   parent shows;
// - on a scaled screen the image starts at the device pixel where Qt starts the control, and
//   each image pixel takes the device pixel ratio's share of device pixels from there, for
//   drawing and for the mouse alike; Qt's own pointer position is rounded to whole logical
//   pixels, which would put it up to half a logical pixel off;
// - mouse capture: only a left press captures the mouse until the left button is released;
//   meanwhile every move and every press and release of any button is delivered wherever the
//   pointer is, with coordinates outside the control (negative to the left and above). Without
//   that capture, events outside the control are not delivered; where a later sibling covers
//   the control, the pointer counts as outside;
// - events reach the control while the pointer is over it, whichever widget of its window took
//   the press: a right or middle stroke begun beside the control is delivered once it comes
//   over it (Qt gives all of it to the widget that took the press). A left press elsewhere
//   keeps the mouse for the widget that took it: then nothing is delivered until it is up.
//   A right stroke from another widget reaches the control only while no context menu takes
//   the mouse: the application installs ContextMenuOnRelease for that;
// - a button pressed over the control and released outside it without capture is reported by
//   releasedOutside() instead of mouseUp();
// - moves without buttons over the control are delivered (mouse tracking is on);
// - clicked() follows mouseUp() after a left press and release over the control; the second
//   press of a double click delivers mouseDown() but starts no click;
// - guides: lines of image pixels drawn over the image, not part of it.
class ImageControl : public QWidget {
    Q_OBJECT

public:
    explicit ImageControl(QWidget* parent = nullptr);
    ~ImageControl() override;

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    // Repaints the part of the control that shows `rect` of the image.
    void imageChanged(const QRect& rect);

    // A row (Qt::Horizontal) or a column of image pixels drawn over the image in a colour.
    struct Guide {
        Qt::Orientation orientation;
        int at;
        QColor colour;
        friend bool operator==(const Guide&, const Guide&) = default;
    };
    void setGuides(const QList<Guide>& guides);
    const QList<Guide>& guides() const { return m_guides; }

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // `buttons` holds the buttons down at the moment of the move, wherever they were pressed.
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void releasedOutside(Qt::MouseButton button);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Router;
    struct Point {
        QPoint pixel;
        bool inside;
    };

    // Handles a mouse event that Qt gave to `receiver`, this control or another widget of its
    // window; returns whether the event was the control's.
    bool handleMouse(const QWidget* receiver, QMouseEvent* event);
    // Where the pointer of an event that Qt gave to `receiver` lies, in image pixels.
    Point locate(const QWidget* receiver, const QMouseEvent* event) const;
    bool isTopmostAt(QPoint pixel) const;
    void forgetReleasedButtons(const QMouseEvent* event);
    void fitToImage();
    void drawImagePart(QPainter& painter, const QRect& shown);

    QImage m_image;
    QList<Guide> m_guides;
    bool m_autoSize = false;
    bool m_captured = false;
    // Buttons whose press was over the control and that are still down.
    Qt::MouseButtons m_pressedInside;
    // A left press over the control that may still end in clicked().
    bool m_clickArmed = false;
};

} // namespace toolkit
