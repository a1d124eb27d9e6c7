/* Compiles the headers `tessarin font` generated for this test as C, and lists them. */
#include "gfxlayout.h"

#include "gfx8.h"
#include "gfx9pt.h"
#include "gfx12.h"
#include "gfx16.h"
#include "gfx24.h"
#include "table_columns.h"
#include "table_pages.h"
#include "table_pages_msb.h"
#include "table_rows.h"
#include "table_xbm.h"

/* The last is 9 points at 141 dpi, given as 0. */
const int GfxFontCount = 5;
/* Gathers the generated fonts and tables into arrays that the C++ tests walk by index. GfxSizes
   and GfxFonts run in parallel, so a new font needs an entry at the same place in both and a
   higher count. */
const int GfxSizes[] = {8, 12, 16, 24, 0};
const GFXfont* const GfxFonts[] = {&Gfx8, &Gfx12, &Gfx16, &Gfx24, &Gfx9pt};

/* The sizes come from sizeof, so name must be the three-dimensional array itself; a pointer would
   give wrong counts. */
#define TABLE(layout, name)                                                                      \
    {                                                                                            \
        layout, &name[0][0][0], (int)(sizeof name / sizeof name[0]),                             \
            (int)(sizeof name[0] / sizeof name[0][0]), (int)sizeof name[0][0], name##Codes,      \
            (int)(sizeof name##Codes / sizeof name##Codes[0]), name##Width, name##Height, name##Baseline, name##Pen, name##Advances                 \
    }

const int GlyphTableCount = 5;
const GlyphTable GlyphTables[] = {
    TABLE("pages", TablePages),     TABLE("pages-msb", TablePagesMsb),
    TABLE("columns", TableColumns), TABLE("rows", TableRows),
    TABLE("xbm", TableXbm),
};
