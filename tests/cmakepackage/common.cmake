# Shared by the scripts of this folder. They run with
#   -D BUILD_DIR=<Tessarin build> -D WORK_DIR=<scratch> [-D GENERATOR=<generator>]
#   [-D PREFIX=<an install>]
# and find the package installed by install.cmake in ${WORK_DIR}/prefix, or in PREFIX (the
# Debian package's test gives its unpacked /usr).
cmake_minimum_required(VERSION 3.25)
set(prefix ${WORK_DIR}/prefix)
if(DEFINED PREFIX)
    set(prefix ${PREFIX})
endif()
set(generator "")
if(GENERATOR)
    set(generator -G ${GENERATOR})
endif()

# Runs a command; stops the test with its output unless it succeeds. Leaves the output in
# `output`.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command}: status ${status}\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

# Runs a command that may fail; leaves its status and output in `status` and `output`.
function(attempt)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    set(status "${status}" PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

# Copies the C project of project/ to `destination`, with its two PNGs drawn by the installed
# program from array texts, two array texts beside them, and a bitmap font with a text.
function(copy_project source destination)
    file(REMOVE_RECURSE ${destination})
    file(COPY ${source}/ DESTINATION ${destination})
    set(art ${destination}/art)
    # The stand-in of LVGL 9's header the font tests compile against, and the records it shares
    # with LVGL 8's.
    file(COPY ${source}/../../font/lvgl9/lvgl.h ${source}/../../font/lvgl_records.h
         DESTINATION ${destination})
    file(MAKE_DIRECTORY ${art})
    file(WRITE ${art}/logo.h "const char out[1][4]={\n{ 0x1, 0x3, 0x7, 0xf }\n};\n")
    file(WRITE ${art}/glyph.h "const char out[2][2]={\n{ 0x81, 0x42 },\n{ 0x24, 0x18 }\n};\n")
    run(${prefix}/bin/tessarin convert -o ${art}/logo.png ${art}/logo.h)
    run(${prefix}/bin/tessarin convert -o ${art}/glyph.png ${art}/glyph.h)
    # Red, green, blue and white, and a palette of two of them.
    file(WRITE ${art}/colour.ppm "P3\n4 1\n255\n255 0 0  0 255 0  0 0 255  255 255 255\n")
    file(WRITE ${art}/badge.ppm "P3\n3 1\n255\n0 0 250  255 255 255  0 0 255\n")
    # Red beside blue, turned a quarter onto a green canvas.
    file(WRITE ${art}/turned.ppm "P3\n2 1\n255\n255 0 0  0 0 255\n")
    file(WRITE ${art}/two.gpl "GIMP Palette\n0 0 255\n255 255 255\n")
    file(REMOVE ${art}/logo.h ${art}/glyph.h)
    file(WRITE ${art}/font.txt "static const unsigned char font[1][3] = { { 16, 32, 48 } };\n")
    file(WRITE ${art}/flat.txt "static const unsigned char flat[] = { 0b1, 0b10, 0b11, 0b100 };\n")
    # A bitmap font of two glyphs, 'A' on the baseline and 'g' two rows below it, and the text whose
    # characters the table takes.
    file(WRITE ${art}/tiny.bdf "STARTFONT 2.1
FONT -test-tiny-medium-r-normal--8-80-75-75-c-60-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 5 8 0 -2
STARTPROPERTIES 5
PIXEL_SIZE 8
FONT_ASCENT 6
FONT_DESCENT 2
CHARSET_REGISTRY \"ISO10646\"
CHARSET_ENCODING \"1\"
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 750 0
DWIDTH 6 0
BBX 5 6 0 0
BITMAP
20
50
88
F8
88
88
ENDCHAR
STARTCHAR g
ENCODING 103
SWIDTH 625 0
DWIDTH 5 0
BBX 4 6 0 -2
BITMAP
70
90
90
70
10
E0
ENDCHAR
ENDFONT
")
    file(WRITE ${art}/menu.txt "gA\n")
endfunction()
