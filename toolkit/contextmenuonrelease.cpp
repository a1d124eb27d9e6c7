/*
 * Holds back the context menu event that comes while the right button is down and sends a new one
 * once that button is released over the same widget or a descendant. The widget waits in m_pending
 * between the two events, and a new press of any button drops it.
 */
#include "toolkit/contextmenuonrelease.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

namespace toolkit {

void ContextMenuOnRelease::install() {
    // Becomes null when the application, its parent, deletes the filter, so a later application
    // object gets its own.
    static QPointer<ContextMenuOnRelease> instance;
    if (instance != nullptr || QCoreApplication::instance() == nullptr)
        return;
    instance = new ContextMenuOnRelease(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(instance);
}

bool ContextMenuOnRelease::eventFilter(QObject* watched, QEvent* event) {
    // An event sent with sendEvent() is not spontaneous, so the menu sent on release passes here
    // instead of being held again.
    if (!event->spontaneous() || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ContextMenu: {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->reason() != QContextMenuEvent::Mouse ||
            !QGuiApplication::mouseButtons().testFlag(Qt::RightButton))
            return false;
        m_pending = widget;
        return true;
    }
    case QEvent::MouseButtonPress:
        m_pending = nullptr;
        return false;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointer<QWidget> pending = std::exchange(m_pending, nullptr);
        if (mouse->button() != Qt::RightButton || pending == nullptr)
            return false;
        const QPoint global = mouse->globalPosition().toPoint();
        const QWidget* over = QApplication::widgetAt(global);
        // Outside the application's windows `over` is null and matches neither test, so no menu
        // opens.
        if (over == pending || pending->isAncestorOf(over)) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, pending->mapFromGlobal(global), global,
                                   mouse->modifiers());
            QCoreApplication::sendEvent(pending, &menu);
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace toolkit
