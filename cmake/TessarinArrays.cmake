# tessarin_add_arrays(<target> [RADIX hex|bin|dec] [LAYOUT <layout>] [PREFIX <text>] [WIDTH <n>]
#                     [FRAMES all|<list>] [TILE <w>x<h>] [COMPRESS packbits|rle|lz4]
#                     [PIXELS <format>] [PALETTE <name>|<file>] [TARGET <target>]
#                     [BYTES little|big] [PIXEL_ORDER msb|lsb] [SET_BIT ink|paper]
#                     [DITHER <dither>] [CANVAS <w>x<h>] [SCALE none|fit|fill|stretch]
#                     [BACKGROUND #RRGGBB] [ROTATE 90|180|270] <input>...)
#
# Runs `tessarin convert` on each input (an image or an array text, relative to the current source
# folder) at build time and gives <target> one header per input: tessarin/<name>.h for
# <name>.<extension> (each ASCII character of <name> other than a letter, digit or '_' made '_',
# as in the array's name: "my icon.png" gives tessarin/my_icon.h), with an include guard, generated in a folder of the target's own in the
# build tree and regenerated when the input or the program changes. That folder goes to the front
# of the target's include path, so `#include "tessarin/logo.h"` finds logo.png's array. Two inputs
# of one target (in one call or several) that would make the same header stop the configuration.
#
# PREFIX is the declaration in front of the sizes; {name} stands for the input's name as a C
# identifier. The default, "static const unsigned char {name}", lets several headers share one
# program. RADIX (default hex) and LAYOUT (pages, pages-msb, columns, rows or xbm; the program's
# default when not given) are passed to the program; WIDTH is the width of an array text that is a
# flat list. FRAMES (all, or indices and ranges such as 0-3,7) and TILE (such as 16x16) make each
# input a set of pictures, a three-dimensional array with its delays; COMPRESS packbits writes
# the set's PackBits form, and COMPRESS rle or lz4 an LVGL 9 image's (TARGET lvgl9). PIXELS, PALETTE, TARGET, BYTES, PIXEL_ORDER, SET_BIT and DITHER are
# the program's --pixels, --palette, --target, --bytes, --pixel-order, --set-bit and --dither,
# checked against the names the program's tables give; a PALETTE that is no palette's name is a
# file (relative to the current source folder), and the headers are made again when it changes.
# CANVAS, SCALE (which needs CANVAS), BACKGROUND and ROTATE are the program's --canvas, --scale,
# --background and --rotate, which place each image on a picture of its own size.
# Without PREFIX, a PIXELS or TARGET header's prefix is "static {declaration} {name}",
# {declaration} being the program's own for the format or target ("const uint16_t", a target's
# PROGMEM array). A value the program would refuse stops the configuration with a
# message, and so does an input that is no file (a misspelt keyword such as "Layout" or "BOGUS"
# would be taken for one).
#
# Needs TessarinGenerated.cmake, which the package configuration includes first.

# The keywords of tessarin_add_arrays(), which the man page's CMake section is checked against:
# in checked_var one row per checked keyword (the keyword, the program's option, the values it
# takes: see _tessarin_checked_options), in keywords_var every keyword.
function(_tessarin_add_arrays_keywords checked_var keywords_var)
    set(checked
        "RADIX --radix RADIXES"
        "LAYOUT --layout LAYOUTS"
        "WIDTH --width WIDTHS"
        "FRAMES --frames FRAMES 'all or a list such as 0-3,7'"
        "TILE --tile TILES 'a tile size such as 16x16'"
        "COMPRESS --compress COMPRESSIONS"
        "PIXELS --pixels PIXEL_FORMATS"
        "TARGET --target TARGETS"
        "BYTES --bytes BYTE_ORDERS"
        "PIXEL_ORDER --pixel-order PIXEL_ORDERS"
        "SET_BIT --set-bit SET_BITS"
        "DITHER --dither DITHERS"
        "CANVAS --canvas CANVASES 'a canvas size such as 128x64'"
        "SCALE --scale SCALES"
        "BACKGROUND --background BACKGROUNDS 'a colour #RRGGBB'"
        "ROTATE --rotate ROTATIONS"
    )
    set(keywords PREFIX PALETTE)
    foreach(row IN LISTS checked)
        string(REGEX MATCH "^[A-Z_]+" keyword "${row}")
        list(APPEND keywords ${keyword})
    endforeach()
    set(${checked_var} "${checked}" PARENT_SCOPE)
    set(${keywords_var} "${keywords}" PARENT_SCOPE)
endfunction()

function(tessarin_add_arrays target)
    _tessarin_add_arrays_keywords(checked keywords)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "${keywords}" "")
    if(NOT TARGET ${target})
        message(FATAL_ERROR "tessarin_add_arrays: ${target} is no target")
    endif()
    if(arg_KEYWORDS_MISSING_VALUES)
        message(FATAL_ERROR
            "tessarin_add_arrays: ${arg_KEYWORDS_MISSING_VALUES} given without a value")
    endif()
    if(NOT arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tessarin_add_arrays: no input for ${target}")
    endif()
    _tessarin_checked_options(tessarin_add_arrays arg options ${checked})
    if(DEFINED arg_SCALE AND NOT DEFINED arg_CANVAS)
        message(FATAL_ERROR "tessarin_add_arrays: SCALE places an image on a canvas: give CANVAS")
    endif()
    get_property(lvgl_compressions GLOBAL PROPERTY _TESSARIN_LVGL_COMPRESSIONS)
    if(arg_COMPRESS MATCHES "^(${lvgl_compressions})$" AND NOT arg_TARGET STREQUAL "lvgl9")
        message(FATAL_ERROR "tessarin_add_arrays: COMPRESS ${arg_COMPRESS} compresses LVGL 9's "
            "images: give TARGET lvgl9")
    endif()
    set(depends "")
    if(DEFINED arg_PALETTE)
        get_property(palettes GLOBAL PROPERTY _TESSARIN_PALETTES)
        string(REPLACE "|" ";" palettes "${palettes}")
        if(NOT arg_PALETTE IN_LIST palettes)
            get_filename_component(arg_PALETTE "${arg_PALETTE}" ABSOLUTE
                BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
            if(NOT EXISTS "${arg_PALETTE}")
                list(JOIN palettes ", " said)
                message(FATAL_ERROR "tessarin_add_arrays: PALETTE takes ${said} or a palette "
                    "file, not '${arg_PALETTE}'")
            endif()
            list(APPEND depends "${arg_PALETTE}")
        endif()
        list(APPEND options --palette "${arg_PALETTE}")
    endif()
    if(NOT DEFINED arg_PREFIX)
        if(DEFINED arg_PIXELS OR DEFINED arg_TARGET)
            set(arg_PREFIX "static {declaration} {name}")
        else()
            set(arg_PREFIX "static const unsigned char {name}")
        endif()
    endif()
    list(APPEND options --prefix "${arg_PREFIX}")

    _tessarin_header_folder(${target} base)
    foreach(input IN LISTS arg_UNPARSED_ARGUMENTS)
        get_filename_component(path "${input}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_source_file_property(generated "${path}" GENERATED)
        if(NOT EXISTS "${path}" AND NOT generated)
            list(JOIN keywords ", " known)
            message(FATAL_ERROR "tessarin_add_arrays: '${input}' is no keyword (${known}) and "
                "no file")
        endif()
        get_filename_component(name "${input}" NAME_WLE)
        string(REGEX REPLACE "[] !\"#$%&'()*+,./:;<=>?@[\\^`{|}~-]" "_" name "${name}")
        _tessarin_claim_header(tessarin_add_arrays ${target} "${name}.h" "${input}")
        _tessarin_given_path("${path}" given)
        _tessarin_generate_header(${target} "${base}" "${name}.h" "${path}"
            ARGUMENTS convert ${options} "${given}"
            DEPENDS ${depends})
    endforeach()
endfunction()
