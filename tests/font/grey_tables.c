/* Compiles the grey glyph tables `tessarin font --bpp n` generated for the tests as C, and lists
 * them. */
#include "table_gray2.h"
#include "table_gray4.h"
#include "table_gray8.h"
#include "tests/font/greytables.h"

#define GREY(name)                                                                                 \
    {                                                                                              \
        name##Bpp, &name[0][0][0], name##First, name##Count, name##Width, name##Height,            \
            (int)sizeof name[0][0], name##Baseline, name##Pen, name##Advances                      \
    }

const int GreyTableCount = 3;
const GreyTable GreyTables[] = {GREY(TableGray2), GREY(TableGray4), GREY(TableGray8)};
