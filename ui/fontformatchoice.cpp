/*
 * Ties the font format in use to a stored setting and a submenu. The constructor takes over the
 * stored name, and a pick in the submenu goes through setFormat(), which stores the new name and
 * then signals the change.
 */
#include "ui/fontformatchoice.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <string>

namespace {

// What each entry says beside the format's name.
QString summaryOf(font::FontFormat format) {
    switch (format) {
    case font::FontFormat::Gfx:
        return QStringLiteral("Adafruit GFX setFont()");
    case font::FontFormat::Table:
        return QStringLiteral("a glyph table in the layout");
    case font::FontFormat::U8g2:
        return QStringLiteral("u8g2_SetFont()");
    case font::FontFormat::U8x8:
        return QStringLiteral("u8x8_SetFont(), codes up to 255");
    case font::FontFormat::Lvgl:
        return QStringLiteral("an LVGL font");
    case font::FontFormat::Vlw:
        return QStringLiteral("a TFT_eSPI smooth font");
    case font::FontFormat::Bdf:
        break;
    }
    // Bdf leaves the switch for this return, which also serves a value outside the enumeration.
    return QStringLiteral("BDF 2.1");
}

} // namespace

FontFormatChoice::FontFormatChoice(QObject* parent)
    : QObject(parent), m_saved("font-format", "the font format picked") {
    const std::optional<font::FontFormat> saved =
        font::fontFormatNamed(m_saved.value().toStdString());
    // A stored name that is unknown, or that names a format outside the menu such as Bdf, leaves
    // Gfx in place.
    if (saved && std::find(Offered.begin(), Offered.end(), *saved) != Offered.end())
        m_format = *saved;
}

void FontFormatChoice::setFormat(font::FontFormat format) {
    if (format == m_format)
        return;
    // Set before the signal, so that a slot calling format() gets the new one.
    m_format = format;
    const std::string_view name = font::fontFormatName(format);
    m_saved.setValue(QString::fromUtf8(name.data(), qsizetype(name.size())));
    emit formatChanged();
}

QMenu* FontFormatChoice::addMenuTo(QMenu& menu) {
    QMenu* submenu = menu.addMenu(QStringLiteral("Font format"));
    for (const font::FontFormat format : Offered) {
        const std::string_view name = font::fontFormatName(format);
        QAction* action =
            submenu->addAction(QString::fromUtf8(name.data(), qsizetype(name.size())) +
                               QStringLiteral(": ") + summaryOf(format));
        action->setCheckable(true);
        action->setChecked(format == m_format);
        connect(action, &QAction::triggered, this, [this, format, submenu, action] {
            // A click toggles a checkable entry, so picking the current format again would uncheck
            // it; marking the entries from the one clicked keeps exactly one checked.
            for (QAction* entry : submenu->actions())
                entry->setChecked(entry == action);
            setFormat(format);
        });
    }
    return submenu;
}
