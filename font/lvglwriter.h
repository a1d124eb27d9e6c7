#pragma once

#include "font/fontwriter.h"
#include "font/glyphset.h"
#include "font/lvglfont.h"

#include <string>

// LVGL's C font: the file its lv_font_fmt_txt.h describes (LVGL 8 and 9), written from the model
// of font/lvglfont.h. The binary font is font/lvglbinary.h.
namespace font {

// The C file, for LVGL 8 and 9 (version guards where they differ), declaring `const lv_font_t
// <name>` for LV_FONT_DECLARE(<name>). Throws FontError as lvglFont does.
std::string lvglFontText(const GlyphSet& glyphs, const HeaderOptions& header,
                         const LvglOptions& options);

} // namespace font
