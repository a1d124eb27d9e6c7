#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testpointer {

// The mouse goes through the window, as the platform delivers it, so Qt's own routing (the
// implicit grab of the widget that got the first press) is part of what is tested.
class Pointer {
public:
    explicit Pointer(QWidget* window) : m_window(window->windowHandle()) {}

    void moveTo(QPoint windowPos) {
        m_at = windowPos;
        QTest::mouseMove(m_window, m_at);
    }
    void press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(m_window, button, modifiers, m_at);
    }
    void release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseRelease(m_window, button, modifiers, m_at);
    }
    void doubleClick(Qt::MouseButton button) { QTest::mouseDClick(m_window, button, {}, m_at); }

private:
    QWindow* m_window;
    QPoint m_at;
};

} // namespace testpointer
