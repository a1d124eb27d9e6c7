#pragma once

#include "font/bdfwriter.h"
#include "font/fontwriter.h"
#include "font/glyphset.h"
#include "picture/layout.h"

#include <optional>
#include <string>
#include <string_view>

// The font files Tessarin reads back and writes again in their own form: a BDF, a GFX font
// header (Tessarin's, and Adafruit's shipped style), a glyph table header made by tessarin font.
// Each reader is the inverse of its writer: a font read and written again without a change is the
// same font (the same glyphs, metrics and names). Pure functions, no Qt.
namespace font {

enum class FontForm { Bdf, Gfx, Table };

// A font read from a file, with what writing it again in its own form needs.
struct FontFile {
    FontForm form = FontForm::Bdf;
    GlyphSet glyphs;
    // Bdf: its XLFD fields.
    BdfNaming naming;
    // Gfx and Table: the identifier the names are made of, the radix and line end.
    HeaderOptions header;
    // Table: the layout of its glyphs and the declaration in front of the sizes.
    picture::Layout layout = picture::Layout::Pages;
    std::string prefix;
};

// The form of a text that holds a font, told by its content; none for any other text.
std::optional<FontForm> fontFormOf(std::string_view text);

// Reads a font of any of the forms; `name` names the input in messages. Throws FontError, naming
// the input and the line, for a text that is no font of a known form or breaks its form's rules.
FontFile readFontFile(std::string_view text, const std::string& name);

// The font in its own form. Throws FontError for what the form cannot hold.
std::string fontFileText(const FontFile& font);

} // namespace font
