#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace toolkit {

// Opens a context menu asked for by the mouse when the right button comes up over the widget it
// was asked for, not on the press, which is when Windows opens one too.
//
// Qt opens a widget's context menu on the right press, and the menu then takes the mouse, so a
// right stroke begun on a text box would never reach the canvas beside it. Installed once, as
// an event filter on the application, by Application::initialize().
class ContextMenuOnRelease : public QObject {
public:
    // Installs the one filter of the application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    QPointer<QWidget> m_pending;
};

} // namespace toolkit
