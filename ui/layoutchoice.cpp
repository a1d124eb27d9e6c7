#include "ui/layoutchoice.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <cstdio>
#include <string>

namespace {

constexpr const char* SettingsKey = "layout";

// ~/.config/tessarin/tessarin.conf, whatever the executable is called.
QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tessarin"),
                     QStringLiteral("tessarin"));
}

QString text(std::string_view chars) {
    return QString::fromUtf8(chars.data(), qsizetype(chars.size()));
}

} // namespace

LayoutChoice::LayoutChoice(QObject* parent) : QObject(parent) {
    const std::string name = settings().value(SettingsKey).toString().toStdString();
    m_layout = picture::layoutNamed(name).value_or(picture::Layout::Pages);
}

void LayoutChoice::setLayout(picture::Layout layout) {
    if (layout == m_layout)
        return;
    m_layout = layout;
    remember();
    emit layoutChanged();
}

// The pick still holds for this run when it cannot be saved; the user hears of it once.
void LayoutChoice::remember() {
    QSettings saved = settings();
    saved.setValue(SettingsKey, text(picture::layoutName(m_layout)));
    saved.sync();
    if (saved.status() == QSettings::NoError || m_saveFailureReported)
        return;
    m_saveFailureReported = true;
    std::fprintf(stderr,
                 "tessarin: %s: cannot save the layout picked; it holds until Tessarin "
                 "closes\n",
                 QFile::encodeName(saved.fileName()).constData());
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
            for (QAction* entry : submenu->actions())
                entry->setChecked(entry == action);
            setLayout(layout);
        });
    }
    return submenu;
}
