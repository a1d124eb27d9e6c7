/*
 * Keeps the byte layout picked for the array text, in m_layout and in a saved setting, and offers
 * it in a submenu. The constructor reads the saved name back; an entry chosen goes through
 * setLayout(), which stores, saves and announces it in that order, so receivers of the signal
 * already read the new value.
 */
#include "ui/layoutchoice.h"

#include <QAction>
#include <QMenu>
#include <string>

namespace {

QString text(std::string_view chars) {
    return QString::fromUtf8(chars.data(), qsizetype(chars.size()));
}

} // namespace

LayoutChoice::LayoutChoice(QObject* parent)
    : QObject(parent), m_saved("layout", "the layout picked") {
    const std::string name = m_saved.value().toStdString();
    m_layout = picture::layoutNamed(name).value_or(picture::Layout::Pages);
}

void LayoutChoice::setLayout(picture::Layout layout) {
    if (layout == m_layout)
        return;
    m_layout = layout;
    m_saved.setValue(text(picture::layoutName(m_layout)));
    emit layoutChanged();
}

QMenu* LayoutChoice::addMenuTo(QMenu& menu) {
    QMenu* submenu = menu.addMenu(QStringLiteral("Layout"));
    // The full list of calls would make the entries wider than a small screen.
    submenu->setToolTipsVisible(true);
    for (const picture::Layout layout : picture::Layouts) {
        QAction* action =
            submenu->addAction(text(picture::layoutName(layout)) + QStringLiteral(": ") +
                               text(picture::layoutSummary(layout)));
        action->setToolTip(text(picture::layoutCalls(layout)));
        action->setCheckable(true);
        action->setChecked(layout == m_layout);
        // One entry checked at a time, as in an exclusive group.
        connect(action, &QAction::triggered, this, [this, layout, submenu, action] {
            // A click toggles a checkable entry, so choosing the current layout again would
            // otherwise leave no entry checked.
            for (QAction* entry : submenu->actions())
                entry->setChecked(entry == action);
            setLayout(layout);
        });
    }
    return submenu;
}
