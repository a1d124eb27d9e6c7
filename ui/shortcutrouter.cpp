/*
 * Settles, control by control, whether a key goes to the control or fires a shortcut. Qt first
 * sends the control a ShortcutOverride event: accepting it keeps the key as input, while
 * swallowing it unaccepted lets the shortcut act.
 */
#include "ui/shortcutrouter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

ShortcutRouter::ShortcutRouter(QObject* parent) : QObject(parent) {}

void ShortcutRouter::take(QWidget* control, const QList<QKeySequence>& keys) {
    ruleFor(control).taken += keys;
}

void ShortcutRouter::keep(QWidget* control, const QList<Qt::Key>& keys) {
    ruleFor(control).kept += keys;
}

ShortcutRouter::Rule& ShortcutRouter::ruleFor(QWidget* control) {
    // Tested before operator[] creates the entry, so the filter is installed with the control's
    // first rule only.
    if (!m_rules.contains(control))
        control->installEventFilter(this);
    return m_rules[control];
}

bool ShortcutRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto rule = m_rules.constFind(watched);
    if (rule == m_rules.cend())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Compares the key without its modifiers, and comes before the taken list, so a kept key wins.
    if (rule->kept.contains(Qt::Key(key->key()))) {
        key->accept();
        return true;
    }
    const QKeySequence pressed(key->keyCombination());
    if (rule->taken.contains(pressed)) {
        // Unaccepted, the override travels on to the parents, which claim nothing, and the
        // shortcut fires.
        key->ignore();
        return true;
    }
    return false;
}
