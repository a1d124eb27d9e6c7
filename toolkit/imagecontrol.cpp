#include "toolkit/imagecontrol.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace toolkit {

namespace {

constexpr Qt::MouseButtons ReportedButtons = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;

bool isReported(Qt::MouseButton button) {
    return ReportedButtons.testFlag(button);
}

// The logical length that covers `device` pixels; the small margin keeps an exact quotient
// from being rounded up by floating-point noise.
int coveringLength(int device, qreal ratio) {
    return qCeil(device / ratio - 1e-9);
}

} // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void ImageControl::setImage(const QImage& image) {
    m_image = image;
    if (m_autoSize)
        fitToImage();
    update();
}

void ImageControl::imageChanged(const QRect& deviceRect) {
    const QRect changed = deviceRect.normalized() & QRect(QPoint(0, 0), deviceSize());
    if (changed.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    const QRectF logical(changed.x() / ratio, changed.y() / ratio, changed.width() / ratio,
                         changed.height() / ratio);
    update(logical.toAlignedRect());
}

void ImageControl::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize)
        fitToImage();
}

void ImageControl::setDeviceGeometry(int left, int top, int width, int height) {
    const qreal ratio = devicePixelRatioF();
    setGeometry(qRound(left / ratio), qRound(top / ratio), coveringLength(width, ratio),
                coveringLength(height, ratio));
}

QSize ImageControl::deviceSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void ImageControl::fitToImage() {
    if (m_image.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    resize(coveringLength(m_image.width(), ratio), coveringLength(m_image.height(), ratio));
}

void ImageControl::paintEvent(QPaintEvent* event) {
    if (m_image.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    const QRectF logical(event->rect());
    const QRect device = QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                                logical.height() * ratio)
                             .toAlignedRect() &
                         m_image.rect();
    if (device.isEmpty())
        return;
    // One painter unit is one device pixel, and the source and target rectangles are equal, so
    // the image is copied 1:1 whatever the scale factor or the image's own pixel ratio. Setting
    // the pixel ratio on a copy of the image instead would detach it and copy every pixel.
    QPainter painter(this);
    painter.scale(1 / ratio, 1 / ratio);
    painter.drawImage(device, m_image, device);
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    forgetReleasedButtons(event);
    const Qt::MouseButton button = event->button();
    if (!isReported(button))
        return;
    const bool inside = isInside(event->position());
    if (!inside && !m_captured)
        return;
    if (inside)
        m_pressedInside |= button;
    if (button == Qt::LeftButton) {
        m_captured = true;
        m_clickArmed = inside && event->type() != QEvent::MouseButtonDblClick;
    }
    const QPoint at = devicePoint(event->position());
    emit mouseDown(button, event->modifiers(), at.x(), at.y());
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    forgetReleasedButtons(event);
    if (!m_captured && !isInside(event->position()))
        return;
    const QPoint at = devicePoint(event->position());
    emit mouseMove(event->buttons() & ReportedButtons, event->modifiers(), at.x(), at.y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    forgetReleasedButtons(event);
    const Qt::MouseButton button = event->button();
    if (!isReported(button))
        return;
    const bool inside = isInside(event->position());
    const bool pressedInside = m_pressedInside.testFlag(button);
    m_pressedInside.setFlag(button, false);
    const bool captured = m_captured;
    bool click = false;
    if (button == Qt::LeftButton) {
        click = m_clickArmed && inside;
        m_captured = false;
        m_clickArmed = false;
    }
    if (captured || inside) {
        const QPoint at = devicePoint(event->position());
        QPointer<ImageControl> alive(this);
        emit mouseUp(button, event->modifiers(), at.x(), at.y());
        if (click && alive)
            emit clicked();
    } else if (pressedInside) {
        emit releasedOutside(button);
    }
}

QPoint ImageControl::devicePoint(const QPointF& logical) const {
    // Clamped before the conversion: a position beyond the int range (or NaN) from a synthetic
    // event must not become undefined behaviour.
    const auto toInt = [ratio = devicePixelRatioF()](qreal value) {
        const qreal device = std::floor(value * ratio);
        if (std::isnan(device))
            return 0;
        return int(std::clamp<qreal>(device, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
    };
    return QPoint(toInt(logical.x()), toInt(logical.y()));
}

// Qt hands every event to the widget that got the first press until all buttons are up, also
// where another control lies above this one. Over the control means where this control, not a
// sibling above it, would take the press.
bool ImageControl::isInside(const QPointF& logical) const {
    // Compared as reals first, so a position beyond the int range (or NaN) is simply outside.
    if (!(logical.x() >= 0 && logical.x() < width() && logical.y() >= 0 && logical.y() < height()))
        return false;
    const QPoint local(qFloor(logical.x()), qFloor(logical.y()));
    if (isWindow())
        return true;
    QWidget* top = window();
    const QWidget* hit = top->childAt(mapTo(top, local));
    return hit == this || isAncestorOf(hit);
}

// A release can get lost, say when another application grabs the mouse: whatever the event
// shows as up is up.
void ImageControl::forgetReleasedButtons(const QMouseEvent* event) {
    const Qt::MouseButtons down = event->buttons() | event->button();
    m_pressedInside &= down;
    if (!down.testFlag(Qt::LeftButton)) {
        m_captured = false;
        m_clickArmed = false;
    }
}

} // namespace toolkit
