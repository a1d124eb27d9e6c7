#pragma once

#include "font/fontformat.h"
#include "ui/savedsetting.h"

#include <QObject>
#include <array>

class QMenu;

// The format `out` shows an open font in: gfx until the user picks another from the "Font
// format" submenu at the end of out's context menu, then the one picked, also at the next start.
class FontFormatChoice : public QObject {
    Q_OBJECT

public:
    // The formats offered, in the menu's order: the headers a sketch includes.
    static constexpr std::array<font::FontFormat, 4> Offered = {
        font::FontFormat::Gfx, font::FontFormat::Table, font::FontFormat::U8g2,
        font::FontFormat::U8x8};

    explicit FontFormatChoice(QObject* parent = nullptr);

    font::FontFormat format() const { return m_format; }
    // Remembers the format and emits formatChanged() when it is another.
    void setFormat(font::FontFormat format);
    // Appends the "Font format" submenu, the current format checked.
    QMenu* addMenuTo(QMenu& menu);

signals:
    void formatChanged();

private:
    SavedSetting m_saved;
    font::FontFormat m_format = font::FontFormat::Gfx;
};
