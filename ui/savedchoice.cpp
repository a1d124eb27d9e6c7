/*
 * Keeps one user choice per Traits type between runs and offers it as a checkable submenu. The
 * constructor turns the remembered name back into a value. A menu pick goes through setValue(),
 * which stores the name and then emits changed(), while the submenu's entries carry their own
 * check marks.
 */
#include "ui/savedchoice.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <string>

namespace {

QString text(std::string_view chars) {
    return QString::fromUtf8(chars.data(), qsizetype(chars.size()));
}

} // namespace

template <typename Traits>
SavedChoice<Traits>::SavedChoice(QObject* parent)
    : SavedChoiceSignals(parent), m_saved(Traits::Key, Traits::What) {
    const std::optional<Value> saved = Traits::named(m_saved.value().toStdString());
    // A name can be known to Traits and still not be offered, so the value must also be in
    // Offered; otherwise the first offered one stays.
    if (saved &&
        std::find(Traits::Offered.begin(), Traits::Offered.end(), *saved) != Traits::Offered.end())
        m_value = *saved;
}

template <typename Traits> void SavedChoice<Traits>::setValue(Value value) {
    if (value == m_value)
        return;
    m_value = value;
    m_saved.setValue(text(Traits::name(m_value)));
    emit changed();
}

template <typename Traits> QMenu* SavedChoice<Traits>::addMenuTo(QMenu& menu) {
    QMenu* submenu = menu.addMenu(QString::fromLatin1(Traits::Title));
    constexpr bool HasCalls = requires(Value value) {
        Traits::calls(value);
    };
    // A menu whose tooltips are visible shows an entry's text where it has no tooltip.
    submenu->setToolTipsVisible(HasCalls);
    for (const Value value : Traits::Offered) {
        QAction* action = submenu->addAction(text(Traits::name(value)) + QStringLiteral(": ") +
                                             text(Traits::summary(value)));
        if constexpr (HasCalls)
            action->setToolTip(text(Traits::calls(value)));
        action->setCheckable(true);
        action->setChecked(value == m_value);
        // One entry checked at a time, as in an exclusive group.
        connect(action, &QAction::triggered, this, [this, value, submenu, action] {
            // Clicking the checked entry unchecks it first, so the marks are set again even when
            // setValue() finds nothing new.
            for (QAction* entry : submenu->actions())
                entry->setChecked(entry == action);
            setValue(value);
        });
    }
    return submenu;
}

template class SavedChoice<LayoutTraits>;
template class SavedChoice<FontFormatTraits>;
