#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>

class QWidget;

// Decides which keys stay with the focused control when the window has shortcuts of its own.
//
// Before a window-wide shortcut fires, Qt offers the key to the focused control as a
// ShortcutOverride event; a line edit or a text edit claims its standard keys that way, undo and
// redo among them, and the shortcut never fires there. Installed as an event filter on a control,
// the router changes that answer for the keys it is given:
// - taken keys are refused to the control, so the shortcut fires; its handler decides whether
//   the control's own history goes first;
// - kept keys are claimed for the control under any modifier, so a key that a spin box or a radio
//   button reads with any modifier (the arrow keys) goes on doing what it did before the window
//   had shortcuts.
class ShortcutRouter : public QObject {
public:
    explicit ShortcutRouter(QObject* parent = nullptr);

    void take(QWidget* control, const QList<QKeySequence>& keys);
    void keep(QWidget* control, const QList<Qt::Key>& keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rule {
        QList<QKeySequence> taken;
        QList<Qt::Key> kept;
    };
    Rule& ruleFor(QWidget* control);

    QHash<const QObject*, Rule> m_rules;
};
