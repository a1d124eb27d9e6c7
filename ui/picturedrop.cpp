/*
 * Turns drag events on one widget into calls of the drop handler. Enter and move events are
 * answered from the offered formats and actions alone. A drop is accepted first and handled next,
 * and an exception from the handler is passed on from the event loop, after this filter has
 * returned.
 */
#include "ui/picturedrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <utility>

// The target is also the parent, so the filter is deleted along with the widget it watches.
PictureDrop::PictureDrop(QWidget* target, Handler dropped, FailureHandler failed)
    : QObject(target), m_dropped(std::move(dropped)), m_failed(std::move(failed)) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool PictureDrop::offersPicture(const QMimeData& data) {
    return data.hasImage() || data.hasUrls() || data.hasText();
}

bool PictureDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData() && offersPicture(*drag->mimeData()) &&
            drag->possibleActions().testFlag(Qt::CopyAction)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Stops the event here, so that the widget's own handler cannot change the answer.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData())
            return true;
        // Only a copy: a source told that its data moved deletes it, even when the drop fails.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        try {
            m_dropped(*drop->mimeData());
        } catch (...) {
            // The exception pointer keeps the error alive beyond this block; with this object as
            // context, the call is dropped if the object is destroyed first.
            QTimer::singleShot(0, this,
                               [this, error = std::current_exception()] { m_failed(error); });
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
