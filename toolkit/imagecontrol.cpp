#include "toolkit/imagecontrol.h"

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace toolkit {

namespace {

constexpr Qt::MouseButtons ReportedButtons = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;

bool isReported(Qt::MouseButton button) {
    return ReportedButtons.testFlag(button);
}

// Clamped before the conversion: a position beyond the int range (or NaN) from a synthetic
// event must not become undefined behaviour.
int toInt(qreal value) {
    if (std::isnan(value))
        return 0;
    return int(
        std::clamp<qreal>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The control's one rule between device pixels and image pixels, along one axis. Qt rounds a
// widget's edge to a whole device pixel, `start`; from there each image pixel takes `ratio`
// device pixels, so every device pixel shows, and its pointer hits, one image pixel.
qreal startOf(qreal edge) {
    return std::floor(edge + 0.5);
}

qreal imageCoordinate(qreal devicePixel, qreal start, qreal ratio) {
    return (devicePixel - start) / ratio;
}

// For each device pixel from `first` on, the image pixel it shows.
std::vector<int> imagePixels(int first, int count, qreal start, qreal ratio, int length) {
    std::vector<int> pixels(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const int pixel = toInt(std::floor(imageCoordinate(first + i, start, ratio)));
        pixels[static_cast<std::size_t>(i)] = std::clamp(pixel, 0, length - 1);
    }
    return pixels;
}

} // namespace

// Qt hands every mouse event to the widget that took the first press until all buttons are up.
// The router, one for the application, sees the events that Qt gives to other widgets and offers
// each to the controls of the receiver's window, the latest made first; the one a control takes
// goes no further.
class ImageControl::Router : public QObject {
public:
    static void add(ImageControl* control) {
        static QPointer<Router> instance;
        if (instance == nullptr) {
            instance = new Router(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(instance);
        }
        instance->m_controls.push_back(control);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return false;
        }
        // Only the first delivery of an event from the platform; the copies Qt passes on to the
        // parents of a widget that ignored it are not spontaneous.
        if (!event->spontaneous() || !watched->isWidgetType())
            return false;
        const auto* receiver = static_cast<const QWidget*>(watched);
        m_controls.removeAll(nullptr);
        // A copy, latest first: a handler may make or destroy controls.
        const QList<QPointer<ImageControl>> controls(m_controls.crbegin(), m_controls.crend());
        for (ImageControl* control : controls) {
            if (control == nullptr || receiver == control || control->isAncestorOf(receiver) ||
                receiver->window() != control->window() || !control->isVisible())
                continue;
            if (control->handleMouse(receiver, static_cast<QMouseEvent*>(event)))
                return true;
        }
        return false;
    }

private:
    using QObject::QObject;
    QList<QPointer<ImageControl>> m_controls;
};

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    Router::add(this);
}

ImageControl::~ImageControl() = default;

void ImageControl::setImage(const QImage& image) {
    m_image = image;
    if (m_autoSize)
        fitToImage();
    update();
}

void ImageControl::imageChanged(const QRect& rect) {
    QRect changed = rect.normalized() & this->rect();
    if (changed.isEmpty())
        return;
    // On a scaled screen the device pixels of an image pixel may reach half a device pixel
    // beyond its logical rectangle, which Qt rounds to whole device pixels.
    if (devicePixelRatioF() != 1.0)
        changed = changed.adjusted(-1, -1, 1, 1) & this->rect();
    update(changed);
}

void ImageControl::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize)
        fitToImage();
}

void ImageControl::fitToImage() {
    if (!m_image.isNull())
        resize(m_image.size());
}

void ImageControl::setGuides(const QList<Guide>& guides) {
    if (guides == m_guides)
        return;
    m_guides = guides;
    update();
}

void ImageControl::paintEvent(QPaintEvent* event) {
    const QRect shown = event->rect() & m_image.rect() & rect();
    if (shown.isEmpty())
        return;
    {
        QPainter painter(this);
        drawImagePart(painter, shown);
    }
    if (m_guides.isEmpty())
        return;
    QPainter painter(this);
    const QRect image = m_image.rect() & rect();
    for (const Guide& guide : m_guides) {
        // A line of image pixels, in the control's own scaling: crisp at every ratio.
        const QRect line = guide.orientation == Qt::Horizontal
                               ? QRect(0, guide.at, image.width(), 1)
                               : QRect(guide.at, 0, 1, image.height());
        painter.fillRect(line & image, guide.colour);
    }
}

void ImageControl::drawImagePart(QPainter& painter, const QRect& shown) {
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0) {
        painter.drawImage(shown.topLeft(), m_image, shown);
        return;
    }
    // Drawn in device pixels by the control's own rule: QPainter's scaling samples the image at
    // slightly different places, so the mouse could not know which pixel a device pixel shows.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF edge = toDevice.map(QPointF(0, 0));
    const QPointF start(startOf(edge.x()), startOf(edge.y()));
    const QSize extent = m_image.size().boundedTo(size());
    const QRect span(toInt(start.x()), toInt(start.y()), toInt(std::ceil(extent.width() * ratio)),
                     toInt(std::ceil(extent.height() * ratio)));
    const QRect area = toDevice.mapRect(QRectF(shown)).toAlignedRect() & span;
    if (area.isEmpty())
        return;
    const std::vector<int> columns =
        imagePixels(area.left(), area.width(), start.x(), ratio, extent.width());
    const std::vector<int> rows =
        imagePixels(area.top(), area.height(), start.y(), ratio, extent.height());

    const bool direct = m_image.depth() == 32;
    QImage tile(area.size(), direct ? m_image.format() : QImage::Format_ARGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* target = reinterpret_cast<QRgb*>(tile.scanLine(y));
        const int row = rows[static_cast<std::size_t>(y)];
        if (direct) {
            const auto* source = reinterpret_cast<const QRgb*>(m_image.constScanLine(row));
            for (int x = 0; x < area.width(); ++x)
                target[x] = source[columns[static_cast<std::size_t>(x)]];
        } else {
            for (int x = 0; x < area.width(); ++x)
                target[x] = m_image.pixel(columns[static_cast<std::size_t>(x)], row);
        }
    }
    painter.setWorldTransform(toDevice.inverted());
    painter.drawImage(area.topLeft(), tile);
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    handleMouse(this, event);
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    handleMouse(this, event);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    handleMouse(this, event);
}

bool ImageControl::handleMouse(const QWidget* receiver, QMouseEvent* event) {
    const bool own = receiver == this;
    forgetReleasedButtons(event);
    const Qt::MouseButton button = event->button();
    // The buttons that were down before this event.
    Qt::MouseButtons before = event->buttons();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        before &= ~Qt::MouseButtons(button);
    else if (event->type() == QEvent::MouseButtonRelease)
        before |= button;
    // A left press that another widget took holds the mouse for that widget.
    if (!own && !m_captured && before.testFlag(Qt::LeftButton))
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!isReported(button))
            return false;
        const Point at = locate(receiver, event);
        if (!at.inside && !m_captured)
            return false;
        if (at.inside)
            m_pressedInside |= button;
        if (button == Qt::LeftButton) {
            m_captured = true;
            m_clickArmed = at.inside && event->type() != QEvent::MouseButtonDblClick;
        }
        emit mouseDown(button, event->modifiers(), at.pixel.x(), at.pixel.y());
        return true;
    }
    case QEvent::MouseMove: {
        // Moves without buttons go to the widget under the pointer, which Qt does itself.
        if (!own && !(event->buttons() & ReportedButtons))
            return false;
        const Point at = locate(receiver, event);
        if (!m_captured && !at.inside)
            return false;
        emit mouseMove(event->buttons() & ReportedButtons, event->modifiers(), at.pixel.x(),
                       at.pixel.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!isReported(button))
            return false;
        const Point at = locate(receiver, event);
        const bool pressedInside = m_pressedInside.testFlag(button);
        const bool captured = m_captured;
        if (!own && !captured && !at.inside)
            return false;
        m_pressedInside.setFlag(button, false);
        bool click = false;
        if (button == Qt::LeftButton) {
            click = m_clickArmed && at.inside;
            m_captured = false;
            m_clickArmed = false;
        }
        if (captured || at.inside) {
            QPointer<ImageControl> alive(this);
            emit mouseUp(button, event->modifiers(), at.pixel.x(), at.pixel.y());
            if (click && alive)
                emit clicked();
        } else if (pressedInside) {
            emit releasedOutside(button);
        }
        return true;
    }
    default:
        return false;
    }
}

ImageControl::Point ImageControl::locate(const QWidget* receiver, const QMouseEvent* event) const {
    const QWidget* top = window();
    // Qt rounds an event's own position to whole logical pixels but keeps the exact one, which
    // tells the device pixel on a scaled screen, as the position in the window. An event made
    // for one widget alone (as tests make them) carries its own position there instead, so the
    // exact one is taken only where the two agree.
    const QPointF rounded = event->position() + QPointF(receiver->mapTo(top, QPoint(0, 0)));
    QPointF position = event->scenePosition();
    if (!(std::abs(position.x() - rounded.x()) <= 0.5 &&
          std::abs(position.y() - rounded.y()) <= 0.5))
        position = rounded;

    const qreal ratio = devicePixelRatioF();
    const QPoint edge = mapTo(top, QPoint(0, 0));
    const auto axis = [ratio](qreal at, int edgeAt, int length, int& pixel) {
        // The device pixel the platform reported, then the image pixel it shows.
        const qreal devicePixel = std::floor(at * ratio + 0.5);
        const qreal coordinate = imageCoordinate(devicePixel, startOf(edgeAt * ratio), ratio);
        pixel = toInt(std::floor(coordinate));
        return coordinate >= 0 && coordinate < length;
    };
    Point point{};
    const bool insideX = axis(position.x(), edge.x(), width(), point.pixel.rx());
    const bool insideY = axis(position.y(), edge.y(), height(), point.pixel.ry());
    point.inside = insideX && insideY && isTopmostAt(point.pixel);
    return point;
}

// Over the control means where this control, not a sibling above it, would take the press.
bool ImageControl::isTopmostAt(QPoint pixel) const {
    if (isWindow())
        return true;
    QWidget* top = window();
    const QWidget* hit = top->childAt(mapTo(top, pixel));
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
