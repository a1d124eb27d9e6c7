/*
 * A text label that reports clicks and, with auto size on, refits itself when its caption, font or
 * style changes. A left press arms the click, and the release emits it if the pointer is still
 * within the label.
 */
#include "toolkit/label.h"

#include <QEvent>
#include <QMouseEvent>

namespace toolkit {

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

void Label::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize)
        adjustSize();
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    if (m_autoSize)
        adjustSize();
}

void Label::mousePressEvent(QMouseEvent* event) {
    // The second press of a double click starts no click.
    if (event->button() == Qt::LeftButton)
        m_pressed = event->type() == QEvent::MouseButtonPress;
    // Accepting keeps the event from passing on to the parent widget.
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    const bool click =
        m_pressed && at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() < height();
    // Cleared before the signal, so one press yields at most one click.
    m_pressed = false;
    if (click)
        emit clicked();
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (m_autoSize && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        adjustSize();
}

} // namespace toolkit
