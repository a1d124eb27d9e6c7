#pragma once

/* The grey glyph tables generated for the tests (grey_tables.c), each as the test reads it. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    int bpp;
    const uint8_t* cells; /* count cells of height rows of rowBytes */
    int first;
    int count;
    int width;
    int height;
    int rowBytes;
    int baseline;
    int pen;
    const uint8_t* advances;
} GreyTable;

extern const int GreyTableCount;
extern const GreyTable GreyTables[];

#ifdef __cplusplus
}
#endif
