#pragma once

#include <QImage>
#include <QWidget>

namespace toolkit {

// Shows an image 1:1 from its top-left corner, in device pixels, so one image pixel is one
// screen pixel at any scale factor; no stretching, scaling, centring or transparency. Sizes and
// mouse coordinates are in device pixels too.
//
// Differences from a QLabel with a pixmap:
// - the image may be a view over a buffer the caller owns (QImage over external data): the
//   control never copies it; the caller calls imageChanged() with the device rectangle that
//   changed, and only that area is repainted;
// - with autoSize() the control takes the image's size, otherwise it keeps its own: a larger
//   image is cut off at its edges, beside a smaller one the parent shows;
// - mouse capture: only a left press captures the mouse until the left button is released;
//   meanwhile every move and every press and release of any button is delivered wherever the
//   pointer is, with coordinates outside the control (negative to the left and above). Without
//   that capture, events outside the control are not delivered; where a later sibling covers
//   the control, the pointer counts as outside;
// - a button pressed over the control and released outside it without capture is reported by
//   releasedOutside() instead of mouseUp();
// - moves without buttons over the control are delivered (mouse tracking is on);
// - clicked() follows mouseUp() after a left press and release over the control; the second
//   press of a double click delivers mouseDown() but starts no click.
class ImageControl : public QWidget {
    Q_OBJECT

public:
    explicit ImageControl(QWidget* parent = nullptr);

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    void imageChanged(const QRect& deviceRect);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // Size and position in device pixels.
    void setDeviceGeometry(int left, int top, int width, int height);
    QSize deviceSize() const;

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
    QPoint devicePoint(const QPointF& logical) const;
    bool isInside(const QPointF& logical) const;
    void forgetReleasedButtons(const QMouseEvent* event);
    void fitToImage();

    QImage m_image;
    bool m_autoSize = false;
    bool m_captured = false;
    // Buttons whose press was over the control and that are still down.
    Qt::MouseButtons m_pressedInside;
    // A left press over the control that may still end in clicked().
    bool m_clickArmed = false;
};

} // namespace toolkit
