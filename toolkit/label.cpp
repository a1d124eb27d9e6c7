#include "label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QtMath>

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
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at(qFloor(event->position().x()), qFloor(event->position().y()));
    const bool click = m_pressed && rect().contains(at);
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
