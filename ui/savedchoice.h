#pragma once

#include "font/fontformat.h"
#include "picture/layout.h"
#include "ui/savedsetting.h"

#include <QObject>
#include <array>
#include <optional>
#include <string_view>

class QMenu;

// What every saved choice signals. A class template cannot declare signals of its own.
class SavedChoiceSignals : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();
};

// A choice of the window's from a submenu at the end of out's context menu, kept for the next
// start: the first value Traits offers until the user picks another, then the one picked. A
// remembered name that names no offered value is the first, so a person who never opens the
// menu meets the window as it always was. Traits gives the submenu's title, the setting's key
// and words, the values offered in the menu's order, their names and summaries and, where it has
// calls(), each value's tooltip.
template <typename Traits> class SavedChoice : public SavedChoiceSignals {
public:
    using Value = typename Traits::Value;

    explicit SavedChoice(QObject* parent = nullptr);

    Value value() const { return m_value; }
    // Remembers the value and emits changed() when it is another. A value that cannot be saved
    // for the next start is said once on standard error, naming the settings file.
    void setValue(Value value);

    // Appends the submenu: one entry per offered value, in order, with its name and its summary,
    // the current one checked.
    QMenu* addMenuTo(QMenu& menu);

private:
    SavedSetting m_saved;
    Value m_value = Traits::Offered.front();
};

// The byte layout of the window's array text, pages at first; each entry's tooltip has the calls
// that draw it, which would make the entries wider than a small screen.
struct LayoutTraits {
    using Value = picture::Layout;
    static constexpr const char* Title = "Layout";
    static constexpr const char* Key = "layout";
    static constexpr const char* What = "the layout picked";
    static constexpr std::array<Value, picture::Layouts.size()> Offered = picture::Layouts;
    static std::string_view name(Value layout) { return picture::layoutName(layout); }
    static std::optional<Value> named(std::string_view name) { return picture::layoutNamed(name); }
    static std::string_view summary(Value layout) { return picture::layoutSummary(layout); }
    static std::string_view calls(Value layout) { return picture::layoutCalls(layout); }
};
using LayoutChoice = SavedChoice<LayoutTraits>;

// The format `out` shows an open font in, gfx at first: the headers a sketch includes.
struct FontFormatTraits {
    using Value = font::FontFormat;
    static constexpr const char* Title = "Font format";
    static constexpr const char* Key = "font-format";
    static constexpr const char* What = "the font format picked";
    static constexpr std::array<Value, 4> Offered = {Value::Gfx, Value::Table, Value::U8g2,
                                                     Value::U8x8};
    static std::string_view name(Value format) { return font::fontFormatName(format); }
    static std::optional<Value> named(std::string_view name) { return font::fontFormatNamed(name); }
    static std::string_view summary(Value format) { return font::fontFormatSummary(format); }
};
using FontFormatChoice = SavedChoice<FontFormatTraits>;
