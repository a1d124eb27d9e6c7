/*
 * Builds and runs a top-level window whose controls follow its edges. The form filters the events
 * of its window and of the parents of anchored controls: a resize moves or stretches the controls
 * recorded by setAnchors(), and a show, move or resize of the window measures its frame again. The
 * frame size and the bottom band both feed the client minimum, so a change to either recomputes
 * it. Anchor distances are taken when setAnchors() runs, so lay out a control and its parent
 * first.
 */
#include "toolkit/form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace toolkit {

namespace {

// CustomizeWindowHint drops the default title bar hints, so the maximize button is absent because
// it is not listed here.
constexpr Qt::WindowFlags FormFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                                      Qt::CustomizeWindowHint;

} // namespace

// The guarded pointers turn null when a widget is destroyed; such an entry stays in the list and
// applyAnchors() skips it.
struct Form::Anchored {
    QPointer<QWidget> control;
    QPointer<QWidget> parent;
    unsigned anchors;
    // Distances from the control's right (bottom) edge to its parent's, at setAnchors().
    int right;
    int bottom;
};

Form::Form(Application* owner)
    : m_owner(owner), m_window(std::make_unique<QWidget>(nullptr, FormFlags)) {
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    m_window->installEventFilter(this);
}

Form::~Form() {
    // The window goes first, while the anchor list it may still report resizes to exists.
    m_window.reset();
}

void Form::setCaption(const QString& caption) {
    m_window->setWindowTitle(caption);
}

void Form::setClientSize(int width, int height) {
    m_window->resize(width, height);
}

void Form::setMinimumOuterSize(int width, int height) {
    m_minimumOuter = QSize(width, height);
    applyMinimumSize();
}

void Form::setAssumedFrame(int width, int height) {
    m_assumedFrame = QSize(std::max(0, width), std::max(0, height));
    applyMinimumSize();
}

void Form::setFont(const QFont& font) {
    m_window->setFont(font);
}

void Form::setAnchors(QWidget* control, unsigned anchors) {
    if (control == nullptr)
        return;
    QWidget* parent = control->parentWidget();
    if (parent == nullptr)
        return;
    // A control has one entry at most: anchoring it again replaces its old distances.
    std::erase_if(m_anchored, [control](const std::unique_ptr<Anchored>& entry) {
        return entry->control == control;
    });
    const QRect geometry = control->geometry();
    // The band belongs to the window itself, so controls inside a nested parent measure to that
    // parent's real bottom edge.
    const int band = parent == m_window.get() ? m_bottomBand : 0;
    m_anchored.push_back(std::make_unique<Anchored>(
        Anchored{control, parent, anchors, parent->width() - (geometry.x() + geometry.width()),
                 parent->height() - band - (geometry.y() + geometry.height())}));
    // Installing again moves the filter to the front but never doubles it.
    parent->installEventFilter(this);
}

void Form::setBottomBand(int height) {
    height = std::max(0, height);
    const int change = height - m_bottomBand;
    if (change == 0)
        return;
    m_bottomBand = height;
    // A larger minimum may already have grown the window: the new height counts from the old.
    const int before = m_window->height();
    // The minimum goes first, or a shrinking band would be held back by the old one. With height
    // 300 and a band going from 0 to 40, the result is 340 even if the new minimum has already
    // grown the window.
    applyMinimumSize();
    m_window->resize(m_window->width(), before + change);
    // A window not yet shown reports no resize event until it is; the anchors hold meanwhile.
    applyAnchors(m_window.get());
}

void Form::show() {
    if (!m_placed) {
        centreOnDesktop();
        m_placed = true;
    }
    m_window->show();
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_window.get() &&
        (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
        updateFrame();
    if (type == QEvent::Resize && watched->isWidgetType())
        applyAnchors(static_cast<QWidget*>(watched));
    return false;
}

// Works from the stored distances rather than the last geometry, so repeated resizes add up no
// error. A control at x 10, 100 wide, in a parent 400 wide has a right distance of 290. At parent
// width 500 its right edge belongs at 210: anchored left and right it becomes 200 wide, anchored
// right alone it moves to x 110.
void Form::applyAnchors(QWidget* parent) {
    for (const std::unique_ptr<Anchored>& entry : m_anchored) {
        QWidget* control = entry->control;
        if (control == nullptr || entry->parent != parent)
            continue;
        QRect geometry = control->geometry();
        const unsigned anchors = entry->anchors;
        const int right = parent->width() - entry->right;
        const int band = parent == m_window.get() ? m_bottomBand : 0;
        const int bottom = parent->height() - band - entry->bottom;
        if (anchors & AnchorRight) {
            if (anchors & AnchorLeft)
                geometry.setWidth(std::max(0, right - geometry.x()));
            else
                geometry.moveLeft(right - geometry.width());
        }
        if (anchors & AnchorBottom) {
            if (anchors & AnchorTop)
                geometry.setHeight(std::max(0, bottom - geometry.y()));
            else
                geometry.moveTop(bottom - geometry.height());
        }
        if (geometry != control->geometry())
            control->setGeometry(geometry);
    }
}

void Form::updateFrame() {
    const QRect client = m_window->geometry();
    const QRect outer = m_window->frameGeometry();
    const QSize extent(outer.width() - client.width(), outer.height() - client.height());
    // A zero extent means no frame is reported yet, so the assumed or last measured one stays in
    // force.
    if (extent.isNull() || (m_frameExtent && *m_frameExtent == extent))
        return;
    m_frameExtent = extent;
    applyMinimumSize();
}

QSize Form::frameExtent() const {
    return m_frameExtent.value_or(m_assumedFrame);
}

void Form::applyMinimumSize() {
    // The size is invalid until setMinimumOuterSize() gives one, and until then no minimum is
    // imposed.
    if (!m_minimumOuter.isValid())
        return;
    const QSize frame = frameExtent();
    // An outer minimum height of 200 with a frame of 30 and a band of 40 gives a client minimum of
    // 210.
    m_window->setMinimumSize(std::max(0, m_minimumOuter.width() - frame.width()),
                             std::max(0, m_minimumOuter.height() - frame.height()) + m_bottomBand);
}

void Form::centreOnDesktop() {
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    if (desktop.isEmpty())
        return;
    const QSize outer = m_window->size() + frameExtent();
    // On a desktop 1920 wide starting at 0, an outer width of 800 gives left 560; a window wider
    // than the desktop starts at its left edge.
    const int left =
        std::max(desktop.left(), desktop.left() + desktop.width() / 2 - outer.width() / 2);
    const int top =
        std::max(desktop.top(), desktop.top() + desktop.height() / 2 - outer.height() / 2);
    // A window's position is that of its frame.
    m_window->move(left, top);
}

} // namespace toolkit
