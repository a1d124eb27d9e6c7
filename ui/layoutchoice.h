#pragma once

#include "picture/layout.h"
#include "ui/savedsetting.h"

#include <QObject>

class QMenu;

// The byte layout of the window's array text: pages until the user picks another from the
// "Layout" submenu at the end of out's context menu, then the one picked, also at the next
// start. A layout that was never picked, or a remembered name that is no layout, is pages, so
// a person who never opens the menu meets the window as it always was.
class LayoutChoice : public QObject {
    Q_OBJECT

public:
    explicit LayoutChoice(QObject* parent = nullptr);

    picture::Layout layout() const { return m_layout; }
    // Remembers the layout and emits layoutChanged() when it is another. A layout that cannot be
    // saved for the next start is said once on standard error, naming the settings file.
    void setLayout(picture::Layout layout);

    // Appends the "Layout" submenu: one entry per layout, in the order of picture::Layouts, with
    // its name and its summary, the calls that draw it in its tooltip, the current one checked.
    QMenu* addMenuTo(QMenu& menu);

signals:
    void layoutChanged();

private:
    SavedSetting m_saved;
    picture::Layout m_layout = picture::Layout::Pages;
};
