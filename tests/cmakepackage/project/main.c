#include <stdio.h>

#include "tessarin/flat.h"
#include "tessarin/font.h"
#include "tessarin/glyph.h"
#include "tessarin/logo.h"
/* Twice: the include guard keeps the second from defining logo again. */
#include "tessarin/logo.h"
#include "tessarin/face.h"

static void print(const char* name, const unsigned char* bytes, size_t size) {
    printf("%s:", name);
    for (size_t i = 0; i < size; ++i)
        printf(" %u", bytes[i]);
    printf("\n");
}

int main(void) {
    print("logo", &logo[0][0], sizeof logo);
    print("glyph", &glyph[0][0], sizeof glyph);
    print("font", &font[0][0], sizeof font);
    print("flat", &flat_flat[0][0], sizeof flat_flat);
    print("face", &face[0][0], sizeof face);
    return 0;
}
